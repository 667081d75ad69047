#pragma once
// The reward of the last won race, carried across the scene load into the lobby, where it is
// laid out as money to pick up.
#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class LevelRewardHandlerScript final : public Component {
 public:
  /// The one kept handler; null until a race has been won in this run.
  static inline Ref<LevelRewardHandlerScript> instance;
  /// Coins the last won race level paid (the race's victory writes 1000).
  int thisLevelReward = 0;
  /// The level selected at that victory.
  int currentLevelIndex = 0;

  /// Becomes the instance and survives scene loads; a later copy removes itself.
  void Awake() override;
  /// Writes the coins into the lobby's label when a lobby is open.
  void Start() override;
  /// The race's victory: records its reward and level on the kept handler, made on first use.
  static void recordWin(int reward, int levelIndex);
};

}  // namespace flurry
