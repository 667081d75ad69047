#pragma once
// What the player's racer needs from the race manager and its neighbours (the ad layer).
// The race manager points these at its own members when it is created and clears them when it goes; a hook left empty makes its step a no-op.
#include <functional>
#include <string>

#include "platform/object.h"

namespace flurry {

class LevelBehaiour;

struct RaceHooks {
  /// The player reached the finish: the race manager's levelComplete().
  static inline std::function<void()> levelComplete;
  /// The layout being raced (its gates and their stairs); null or unset: no layout.
  static inline std::function<LevelBehaiour*()> currentLevel;
  /// Mutes (true) or unmutes (false) the race manager's walk sound.
  static inline std::function<void(bool muted)> setWalkMuted;
  /// Stops the level countdown and the gameplay ad timer as the win walk begins.
  static inline std::function<void()> stopRaceTimers;
  /// Tells the ad layer the race is over for its in-game interstitial (gameStartedShowInter = false).
  static inline std::function<void()> clearGameStartedShowInter;
  /// The main race's win ball (playerBallAnim), owned by the race manager; null when absent.
  static inline std::function<GameObject*()> playerBallAnim;
  /// The Boss race's win ball (playerBallAnimD); null when absent.
  static inline std::function<GameObject*()> playerBallAnimD;
  /// Hides the player camera and shows the ball camera; with `lookAt` set the ball camera also
  /// follows and looks at it (the Boss ball).
  static inline std::function<void(GameObject* lookAt)> showBallCamera;
  /// The race manager's Victory(): results, rewards, the next level.
  static inline std::function<void()> victory;
  /// The ad service's remote flag showInterOnRampComp is set and the game hub exists: starts the
  /// hub's gameplay interstitial routine.
  static inline std::function<void()> rampCompleteInterstitial;
  /// The shown ball scale (currentBallScale) of a bot's object; negative when it is not a bot.
  static inline std::function<float(GameObject* bot)> ballScaleOf;

  /// Empties every hook (between races and tests).
  static void clear() {
    levelComplete = nullptr;
    currentLevel = nullptr;
    setWalkMuted = nullptr;
    stopRaceTimers = nullptr;
    clearGameStartedShowInter = nullptr;
    playerBallAnim = nullptr;
    playerBallAnimD = nullptr;
    showBallCamera = nullptr;
    victory = nullptr;
    rampCompleteInterstitial = nullptr;
    ballScaleOf = nullptr;
  }
};

}  // namespace flurry
