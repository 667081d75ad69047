#pragma once
// The Boss race's finish: the player arriving here wins the race and kicks the ball at the gorilla.
#include <functional>

#include "platform/object.h"

namespace flurry {

class finishtrigger : public Component {
 public:
  /// What the player's arrival sets off; the race manager points it at its levelCompleteDefeat().
  static inline std::function<void()> onPlayerFinished;

  /// Calls onPlayerFinished (when set) for a collider tagged "Player".
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace flurry
