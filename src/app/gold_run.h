#pragma once
// Runs of the Gold Rush scene: --mode goldrush|monster opens it the way the race's offers do
// (from the race scene's menu, through the offer's own completion), --autoplay steers its runner,
// and the driver reports how the run ended:
//   {"result":"complete"|"timeout"|"left","run":"gold"|"monster","batteries":…,"coins":…,"caught":…,
//    "sim_seconds":…}  ("caught": times a monster reached the runner)
// ("stuck" when a run had no end within kGoldRunLimit seconds of frames, frozen ones included, so
// a freeze that never lets go ends the run too).
#include <string>

#include "app/options.h"

namespace flurry::app {

/// Seconds of frames (unscaled) a gold run may take before the driver calls it stuck.
inline constexpr float kGoldRunLimit = 600.0f;

/// True for the two --mode values that open the Gold Rush scene.
inline bool isGoldRushMode(const std::string& mode) { return mode == "goldrush" || mode == "monster"; }

/// Asks for the run of `mode` ("goldrush" or "monster") to be opened from the race menu once it
/// is up; any other mode drops the ask.
void requestGoldRun(const std::string& mode);
/// Opens the asked run as its offer would, once the race scene's menu is up; call every frame.
void openRequestedGoldRun();

/// Who steers the runner from now on: "pilot", or nobody ("idle", "off"); call every frame with
/// the choice to keep it on the runner of the current scene.
void runnerAutoplayFrame(const std::string& mode);

/// Watches the Gold Rush run the options asked for.
class GoldRunDriver {
 public:
  explicit GoldRunDriver(const Options& o) : o_(o) {}
  /// Called after every frame. Returns true once the run has a result.
  bool step();
  /// The result line.
  std::string resultLine(double wallSeconds) const;
  /// "complete", "timeout", "left" or "stuck" once step() returned true.
  const std::string& result() const { return result_; }
  /// Monster run (known once the run has opened).
  bool monster() const { return monster_; }
  /// The runner's carried count when the run ended.
  int batteries() const { return batteries_; }
  /// The runner's count went below 0 at some frame.
  bool sawNegativeCount() const { return negative_; }

 private:
  Options o_;
  bool started_ = false;
  bool monster_ = false;
  double startedAt_ = 0.0, endedAt_ = 0.0;  // game time
  double startedUnscaled_ = 0.0;
  int batteries_ = 0;
  int caught_ = 0;  // times a monster reached the runner
  bool negative_ = false;
  std::string result_;
};

/// The gold run of a fresh folder with the pilot, timed three times:
/// {"bench":"goldrush","result":…,"sim_seconds":…,"wall_seconds":…,"ratio":…,"ratio_runs":[…]}.
std::string runGoldRushBench(const std::string& dataDir);

}  // namespace flurry::app
