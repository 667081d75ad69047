#pragma once
// A pointing arrow that nudges forward and back: local z to its start + 1 over 0.8 s and back,
// for ever.
#include "platform/object.h"

namespace flurry {

class ArrowIndicatorTween : public Component {
 public:
  /// Starts the endless nudge.
  void Start() override;
};

}  // namespace flurry
