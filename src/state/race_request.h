#pragma once
// What the next opening of the race scene (or the Gold Rush scene) is asked to play. Whoever
// opens a race writes it just before the scene opens; the opened scene reads it as it opens and
// clears it once the requested race has started, so code that runs during a race never sees a
// request. With none pending the race scene plays what the saved progress opens.
#include <optional>

namespace flurry {

/// The kinds of race the game opens.
enum class RaceMode { Main, Tutorial, Test, Boss, Hurdles, GoldRush, Monster };

/// The mode's name as command lines and logs spell it ("main", "boss", ...).
const char* raceModeName(RaceMode m);

struct RaceRequest {
  /// What to play.
  RaceMode mode = RaceMode::Main;
  /// Main level index (from 0) of a test race; -1: none.
  int level = -1;
  /// Layout index (from 0) among the mode's layouts (Boss); -1: the mode picks one.
  int layout = -1;

  /// Asks the next opening for `r`, replacing any request still pending.
  static void open(const RaceRequest& r);
  /// The request waiting to be played; empty when none is.
  static const std::optional<RaceRequest>& pending();
  /// A request of mode `m` is pending.
  static bool pendingIs(RaceMode m);
  /// Drops the pending request (a requested race has started, or the player went home).
  static void clear();
};

}  // namespace flurry
