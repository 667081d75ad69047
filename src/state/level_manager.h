#pragma once
// The manager of a level scene: it owns the scene's layouts and picks the one to race on.
#include <vector>

#include "platform/object.h"
#include "state/level_behaiour.h"

namespace flurry {

class LevelsNumberManager;

class LevelManager : public Component {
 public:
  /// The newest one created; null once it is destroyed.
  static inline Ref<LevelManager> instance;

  /// The layout chosen for this race.
  Ref<LevelBehaiour> currentLevel;
  /// Authored link to the catalogue; nothing reads it in a race. Not owned.
  const LevelsNumberManager* numberManager = nullptr;
  /// The layout of a main race (main, test and tutorial levels).
  Ref<GameObject> normalLevel;
  /// Hidden when the manager is created; optional.
  Ref<GameObject> finishCam;
  /// The layouts of the Hurdles scene, by Hurdles level.
  std::vector<Ref<GameObject>> Levels;
  /// Authored; nothing reads it in a race.
  int level = 0;

  /// Becomes the instance, hides finishCam and picks the layout.
  void Awake() override;
  /// Picks currentLevel for the pending race request: Boss, the requested child layout (a
  /// random one when it names none); Hurdles, Levels[stored Hurdles level]; otherwise
  /// normalLevel, which is shown.
  void setLevel();
};

}  // namespace flurry
