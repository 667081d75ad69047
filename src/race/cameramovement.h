#pragma once
// The race camera rig: keeps a fixed offset from the player's character and holds the result
// panels other components show when a race ends.
#include "platform/object.h"

namespace flurry {

class cameramovement : public Component {
 public:
  /// The first one created; null once it is destroyed.
  static inline Ref<cameramovement> Instance;

  /// Rig position minus the player's position, taken when the race scene opens.
  Vector3 offset{};
  /// Following is on.
  bool aa = false;
  /// Ranking markers, hidden when the race scene opens.
  Ref<GameObject> firstbot, secondbot, thirdbot;
  /// The lost panel of a main or Hurdles race.
  Ref<GameObject> gamelost;
  /// The lost panel of a Boss race.
  Ref<GameObject> gamelostdefeat;
  /// The win panel.
  Ref<GameObject> won;
  /// Authored; not shown by code.
  Ref<GameObject> wondefeat;

  /// Takes the offset from the placed player and hides the panels.
  void setVal();
  /// Becomes the instance unless one exists.
  void Awake() override;
  /// Asks the ad service (when there is one) for the gameplay banner.
  void Start() override;
  /// Keeps the rig at the offset from the race manager's current player while following.
  void FixedUpdate() override;
  /// Clears the instance.
  void OnDestroy() override;
};

}  // namespace flurry
