#pragma once
// The Boss race's finish: the player arriving here wins the race and kicks the ball at the
// gorilla; an animal arriving first loses it. The first arrival decides the race: later ones,
// player or animal, change nothing.
#include <functional>

#include "platform/object.h"

namespace flurry {

class finishtrigger : public Component {
 public:
  /// What the player's arrival sets off; the race manager points it at its levelCompleteDefeat().
  static inline std::function<void()> onPlayerFinished;
  /// What an animal's arrival sets off; the race manager points it at its levelfailedDefeat().
  static inline std::function<void()> onAnimalFinished;
  /// The tag the Boss race's animals carry.
  static constexpr const char* kAnimalTag = "Animal";

  /// A hook has run for an arrival; no further arrival counts.
  bool decided = false;

  /// Calls onPlayerFinished for a collider tagged "Player", onAnimalFinished for one tagged
  /// kAnimalTag (when set), for the first arrival only.
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace flurry
