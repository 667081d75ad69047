#pragma once
// The Boss race's finish: the player arriving here wins the race and kicks the ball at the
// gorilla; an animal arriving first loses it. The race decides which arrival was first: later
// ones, player or animal, change nothing.
#include "platform/object.h"

namespace flurry {

class finishtrigger : public Component {
 public:
  /// The tag the Boss race's animals carry.
  static constexpr const char* kAnimalTag = "Animal";

  /// Reports a collider tagged "Player" or kAnimalTag to the race as a Boss finish.
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace flurry
