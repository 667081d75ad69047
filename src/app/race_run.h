#pragma once
// Runs that play one race and report how it ended: --level / --mode pick the race as a player's
// saved progress would, --walk-to-finish and --autoplay steer the player, and the driver watches
// the race manager until the race and its closing sequence are over.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/button.h"
#include "platform/object.h"

#include "app/gold_run.h"
#include "app/options.h"

namespace flurry::app {

/// Stores what the options ask of the next race before the race scene opens: "Tutorial" = 1 and
/// "selectedLevelId" for --level, the mode flags and the layout for --mode. No race option: nothing.
void applyRaceRequest(const Options& o);

/// False, with one line in `error`, when --layout names no layout of the --mode's list (the
/// line names the valid range) or the mode has no layout that validates.
bool checkRaceLayout(const Options& o, std::string& error);

/// Who steers the player from now on: "pilot" the autopilot, "novice" the newcomer model, "idle" or "off" nobody (the
/// stick is let go). Applies to the character on the track as it changes.
void setAutoplay(const std::string& mode);
/// Keeps the autoplay choice on the character on the track; call after every frame.
void autoplayFrame();
/// The button of that name if a player could press it now (shown and interactable), else null.
Button* shownButton(const std::string& name);

/// Plays o.soak races across every level and mode with the autopilot and random stick noise in
/// one session, and prints {"races":…,"won":…,"lost":…,"timeout":…,"stuck":…,"crashes":0,…}. Gold
/// and monster runs, opened through their offers, are counted as "gold_runs" and "monster_runs"
/// (a run that does not end as its kind ends counts as stuck); "negative" counts runs that left a
/// negative battery count or coin balance.
int runSoak(const Options& o);

/// The race of main level 0 with the autopilot, timed three times: {"bench":"race","ratio":…
/// (the fastest run),"ratio_runs":[…],…}; "" on failure.
std::string runRaceBench(const std::string& dataDir);

/// The difficulty table: `seeds` seeds each of the novice over the tutorial and every main
/// level and of the autopilot over every main level, played by up to four processes side by
/// side, each with its own folder under `dataDir`: {"bench":"difficulty","novice":{"tutorial":N,
/// "0":N,…},"pilot":{"0":N,…},"timeouts":N,"seeds":S} (wins by level index); "" on failure.
std::string runDifficultyBench(const std::string& dataDir, int seeds);

/// Watches (and, where the options say, steers) the race of the current race scene.
class RaceDriver {
 public:
  /// A --mode goldrush|monster run is watched by a GoldRunDriver behind this one.
  explicit RaceDriver(const Options& o) : o_(o) {
    if (isGoldRushMode(o.mode)) gold_ = std::make_unique<GoldRunDriver>(o);
  }
  /// Called after every frame. Returns true once the race has a result.
  bool step();
  /// The result line: {"result":…,"level":…,…}.
  std::string resultLine(double wallSeconds) const;
  /// "won", "lost", "timeout" or "stuck" once step() returned true ("left" for a lobby visit; a
  /// Gold Rush run's own result).
  const std::string& result() const { return gold_ ? gold_->result() : result_; }
  /// Game seconds from the start of the race to its result.
  float raceSeconds() const { return endedAt_ - startedAt_; }
  /// A Gold Rush run's battery count went below 0 at some frame.
  bool sawNegativeCount() const;
  /// Some racer made no headway for 30 game seconds while the race was on.
  bool sawStuckRacer() const { return stuckRacer_; }

 private:
  bool begin();
  bool lobbyStep();
  float timeLimit() const;
  void watchHeadway();

  Options o_;
  std::unique_ptr<GoldRunDriver> gold_;
  bool started_ = false;
  float startedAt_ = 0.0f;
  // Real seconds of the race so far, less those a full-screen ad held the game for (a phone
  // pauses the app behind one).
  double raceClock_ = 0.0;
  std::string result_;
  std::string winner_;
  int stage_ = 0;
  int level_ = 0;
  float endedAt_ = 0.0f;
  bool stuckRacer_ = false;
  bool uncoveredChecked_ = false;  // whether the race screen was checked for a panel left over it
  float windowStart_ = 0.0f, lastSample_ = 0.0f;
  struct Headway {
    Ref<GameObject> racer;
    Vector3 last;
    float path;
  };
  std::vector<Headway> racers_;
  // A run opened in the lobby: the autopilot's visit, and its line once it has left.
  bool lobbyVisit_ = false;
  std::string lobbyLine_;
};

}  // namespace flurry::app
