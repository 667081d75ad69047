#pragma once
// Pops a panel's card in whenever the panel is shown: a quick grow with a little overshoot, in
// real time so it also plays over a frozen race (the lost and time-out panels freeze it).
#include "platform/object.h"

namespace flurry {

class PanelPop : public Component {
 public:
  /// The card that grows; null: nothing pops.
  Ref<Transform> body;
  /// Scale the card starts from.
  float fromScale = 0.6f;
  /// Seconds of real time the pop takes.
  float seconds = 0.35f;

  /// Starts the pop.
  void OnEnable() override;
};

}  // namespace flurry
