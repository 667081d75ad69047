#pragma once
// The Boss animals' health bar: looking at an animal through the player's camera for more than
// half a second shows its name and health; looking elsewhere for lookAwaySeconds lets it go; a
// dead animal's bar stays a second, then hides.
#include <string>

#include "platform/creature_ai.h"
#include "platform/object.h"
#include "platform/slider.h"
#include "platform/text.h"
#include "platform/virtual_camera.h"

namespace flurry {

class EnemyHealthBars : public Component {
 public:
  /// The camera the player looks through; null: the camera being shown.
  Ref<VirtualCamera> PlayerCamera;
  /// Ray length in units.
  int lookDistance = 10;
  /// Seconds of looking away before the bar lets go of its animal.
  int lookAwaySeconds = 5;
  /// The bar's canvas.
  Ref<GameObject> HealthBarCanvas;
  /// The bar.
  Ref<Slider> healthBarSlider;
  /// The animal's name.
  Ref<Text> healthBarText;
  /// The tag the animals carry.
  std::string AnimalAITag = "Animal";

  /// The bar is shown for a target.
  bool currentlyLookingAtTarget = false;
  /// The target's death is being shown.
  bool deathTimerActive = false;
  /// Seconds looking away.
  float lookAwayTimer = 0.0f;
  /// Seconds since the death was seen (never reset: only the first death shows a full second).
  float deathTimer = 0.0f;
  /// Seconds looking at an animal since the last refresh.
  float updateTimer = 0.0f;
  /// The animal being shown.
  Ref<GameObject> currentTarget;
  /// Its creature AI.
  Ref<CreatureAI> currentAnimalSystem;

  /// Looks, counts the death, shows or hides the bar.
  void Update() override;

 private:
  void look();
  void countDeath();
  void showBar();
  GameObject* lookedAt() const;
};

}  // namespace flurry
