#pragma once
// The race's mode requests, set just before the race scene (or the Gold Rush scene) opens and
// read while it loads. The race scene manager inherits them, so they read as
// GamePlayManager::isBossMode as well; a requested race clears them as soon as it starts.
namespace flurry {

struct ModeFlags {
  /// The next race plays one chosen main level (testLevelNum) from the level picker.
  static inline bool istestLevel = false;
  /// Main level index of the chosen level.
  static inline int testLevelNum = 0;
  /// The next race is a Boss race (the "Boss Mode" scene).
  static inline bool isBossMode = false;
  /// The next race is a Hurdles race (the "New Levels" scene).
  static inline bool isHurdlesMode = false;
  /// The next Gold Rush run is the timed monster run.
  static inline bool isMonsterMode = false;
  /// The pause panel is open.
  static inline bool isPaused = false;

  /// Clears every request (between runs and tests).
  static void clearAll() {
    istestLevel = isBossMode = isHurdlesMode = isMonsterMode = isPaused = false;
    testLevelNum = 0;
  }
};

}  // namespace flurry
