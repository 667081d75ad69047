#pragma once
// Runs that play one race and report how it ended: --level / --mode pick the race as a player's
// saved progress would, --walk-to-finish and --autoplay steer the player, and the driver watches
// the race manager until the race and its closing sequence are over.
#include <string>

#include "app/options.h"

namespace flurry::app {

/// Stores what the options ask of the next race before the race scene opens: "Tutorial" = 1 and
/// "selectedLevelId" for --level, the mode flags and the layout for --mode. No race option: nothing.
void applyRaceRequest(const Options& o);

/// Who steers the player from now on: "pilot" the autopilot, "idle" or "off" nobody (the
/// stick is let go). Applies to the character on the track as it changes.
void setAutoplay(const std::string& mode);
/// Keeps the autoplay choice on the character on the track; call after every frame.
void autoplayFrame();

/// Watches (and, where the options say, steers) the race of the current race scene.
class RaceDriver {
 public:
  explicit RaceDriver(const Options& o) : o_(o) {}
  /// Called after every frame. Returns true once the race has a result.
  bool step();
  /// The result line: {"result":…,"level":…,…}.
  std::string resultLine(double wallSeconds) const;
  /// "won", "lost", "timeout" or "stuck" once step() returned true.
  const std::string& result() const { return result_; }

 private:
  bool begin();
  float timeLimit() const;

  Options o_;
  bool started_ = false;
  float startedAt_ = 0.0f;
  std::string result_;
  std::string winner_;
  int stage_ = 0;
  int level_ = 0;
  float endedAt_ = 0.0f;
};

}  // namespace flurry::app
