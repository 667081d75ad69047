#pragma once
// Builds the game hub for a scene: the hub object (GameManager with its DemoToast) and its
// panels under a canvas, every button wired. The race scene calls build() once and has a working
// hub; its own screens then call GameManager::instance.
//
// Object names, for scene code and tests that look controls up:
//   panels  "NotEnoughCoinsPanel", "AdNotAvailable", "FreeCoinsPanel" (body "FreeCoinsBody"),
//           "SkipLevelPanel" (body "SkipLevelBody"), "AdLoadingPanel", "WatchAdLoadingPanel",
//           "UnlockItemPanel" (image "UnlockItemImage")
//   buttons "OkButton" (not enough coins), "FreeCoinsButton", "CloseFreeCoinsButton",
//           "SkipLevelButton", "CloseSkipButton"
namespace flurry {

class GameManager;
class GameObject;

class HubPanels {
 public:
  /// Sort order of the canvas build() makes when given none: above the race's own screens.
  static constexpr int kSortOrder = 50;
  /// Coins the free-coins offer pays for one video.
  static constexpr int kFreeCoins = 500;

  /// Makes the hub and its panels under `canvas` (null: a canvas of its own, "HubCanvas").
  /// When a live hub exists already it is returned and nothing is built. The scene owns all of it.
  static GameManager* build(GameObject* canvas = nullptr);
};

}  // namespace flurry
