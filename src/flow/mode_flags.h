#pragma once
// The race's mode requests under the names the game's design gives them. They are thin views:
// the request itself is the RaceRequest, written by whoever opens a race; the pause is the
// Pause hold of the game time. The race scene manager inherits them, so they read as
// GamePlayManager::isBossMode() as well, and read false once a requested race has started.
#include "platform/time.h"
#include "state/race_request.h"

namespace flurry {

struct ModeFlags {
  /// The next race plays one chosen main level (testLevelNum) from the level picker.
  static bool istestLevel() { return RaceRequest::pendingIs(RaceMode::Test); }
  /// Main level index of the chosen level; 0 when no test race is asked for.
  static int testLevelNum() { return istestLevel() ? RaceRequest::pending()->level : 0; }
  /// The next race is a Boss race (the "Boss Mode" scene).
  static bool isBossMode() { return RaceRequest::pendingIs(RaceMode::Boss); }
  /// The next race is a Hurdles race (the "New Levels" scene).
  static bool isHurdlesMode() { return RaceRequest::pendingIs(RaceMode::Hurdles); }
  /// The next Gold Rush run is the timed monster run.
  static bool isMonsterMode() { return RaceRequest::pendingIs(RaceMode::Monster); }
  /// The pause panel is open.
  static bool isPaused() { return Time::isHeld(Hold::Pause); }
};

}  // namespace flurry
