#pragma once
// A seasonal decoration kept in the scenes but out of season: it hides itself when created.
#include "platform/object.h"

namespace flurry {

class HalloweenCharacter : public Component {
 public:
  /// Hides its own object.
  void Awake() override;
};

}  // namespace flurry
