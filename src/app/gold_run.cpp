/*
 * Opens a gold run through the race menu, steers it, watches it to its end and times it for a
 * benchmark. A requested mode waits in gAsked until openRequestedGoldRun finds the menu's offers
 * ready and accepts the matching one. GoldRunDriver::step, called after each frame, waits for the
 * scene's manager, then samples it until a result is fixed. The benchmark plays whole sessions
 * this way and compares simulated with real time.
 */
#include "app/gold_run.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/game_session.h"
#include "app/race_run.h"
#include "extras/power_ups_manager.h"
#include "flow/game_play_manager.h"
#include "goldrush/gold_runner_pilot.h"
#include "goldrush/gold_rush_manager.h"
#include "goldrush/gold_rush_monster.h"
#include "goldrush/player_cont.h"
#include "platform/joystick.h"
#include "platform/json_line.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "scenes/bench_registry.h"
#include "state/my_player_prefs.h"

namespace flurry::app {

namespace {
std::string gAsked;

bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
}  // namespace

void requestGoldRun(const std::string& mode) { gAsked = isGoldRushMode(mode) ? mode : ""; }

void openRequestedGoldRun() {
  if (gAsked.empty() || SceneLoader::isLoading()) return;
  GamePlayManager* gm = GamePlayManager::instance.get();
  PowerUpsManager* offers = gm ? gm->powerUps.get() : nullptr;
  if (!offers || !offers->started()) return;
  // The offer's own completion: it stores the offer mode, asks for the run and opens the scene.
  if (gAsked == "monster") offers->acceptMonsterDone();
  else offers->acceptBonusDone();
  // One ask opens one run; kept, it would open another when the race menu comes back.
  gAsked.clear();
}

// An empty mode leaves the runner as it is, while a mode other than pilot removes the pilot.
// Adding one only when it is missing lets this run every frame and still reach the runner of a
// newly opened scene.
void runnerAutoplayFrame(const std::string& mode) {
  PlayerCont* p = PlayerCont::instance.get();
  if (!p || mode.empty()) return;
  auto* pilot = p->gameObject()->GetComponent<GoldRunnerPilot>();
  if (mode != "pilot") {
    if (pilot) Destroy(pilot);
    return;
  }
  if (!pilot) p->gameObject()->AddComponent<GoldRunnerPilot>()->runner = p;
}

bool GoldRunDriver::step() {
  // The result is final: later calls change nothing, so the figures stay those of the ending
  // frame.
  if (!result_.empty()) return true;
  autoplayFrame();
  GoldRushManager* m = GoldRushManager::instance.get();
  if (!started_) {
    if (!m || !m->started()) return false;
    started_ = true;
    monster_ = m->monsterRun;
    startedAt_ = Time::time;
    // Game time measures the run, unscaled time the limit, since a frozen run adds nothing to
    // Time::time.
    startedUnscaled_ = Time::unscaledTime;
    if (!o_.autoplay.empty()) setAutoplay(o_.autoplay);
  }
  // The gameplay ad timer's panel freezes a gold run until a choice is made; a player who only
  // runs says no thanks.
  if (Button* noThanks = shownButton("AdNoThanksButton")) noThanks->click();
  if (!m) {
    // The manager is gone after the run had started; the counts keep their values from the last
    // frame that had one.
    result_ = "left";
  } else {
    batteries_ = m->carried();
    // Recounted from 0 each frame, because each monster keeps its own running total.
    caught_ = 0;
    if (m->Monsters)
      for (GoldRushMonster* g : m->Monsters->GetComponentsInChildren<GoldRushMonster>()) caught_ += g->catches;
    if (const PlayerCont* p = m->playerCont.get(); p && p->currentBatteryCollect < 0) negative_ = true;
    // An outcome counts only once its panel is showing, and it wins over the time limit in the
    // same frame.
    if (m->outcome == "complete" && (shown(m->levelComplete) || shown(m->yardDonePanel))) result_ = "complete";
    else if (m->outcome == "timeout" && shown(m->timeOutPanel)) result_ = "timeout";
    else if (Time::unscaledTime - startedUnscaled_ > double(kGoldRunLimit)) result_ = "stuck";
  }
  if (result_.empty()) return false;
  endedAt_ = Time::time;
  if (!o_.autoplay.empty()) setAutoplay("off");
  return true;
}

std::string GoldRunDriver::resultLine(double wallSeconds) const {
  return JsonLine()
      .text("result", result_)
      .text("run", monster_ ? "monster" : "gold")
      .integer("batteries", batteries_)
      .integer("coins", MyPlayerPrefs::getCoins())
      .integer("caught", caught_)
      .fixed("sim_seconds", endedAt_ - startedAt_, 3)
      .fixed("wall_seconds", wallSeconds, 3)
      .str();
}

namespace {
struct TimedRun {
  std::string result;
  double sim = 0, wall = 0;
};

// One run of `mode` from a fresh folder with the pilot, timed from the scene's opening to its end.
bool timeOneRun(const std::string& dataDir, const std::string& mode, TimedRun& out) {
  Options o;
  o.headless = true;
  o.dataDir = dataDir;
  o.seed = 1;
  o.mode = mode;
  o.autoplay = "pilot";
  Session s;
  std::string error;
  if (!openSession(o, s, error)) return false;
  GoldRunDriver run(o);
  using Clock = std::chrono::steady_clock;
  Clock::time_point started{};
  bool timing = false;
  long frames = 0;
  // At most 54000 frames, or 900 s, menu included, which leaves room for the driver's own 600 s
  // limit to end the run first.
  while (s.frames < 60L * 900) {
    // Menu and loading frames are left out: clock and frame count both start with the step after
    // the manager appears.
    if (!timing && GoldRushManager::instance) started = Clock::now(), timing = true;
    stepSession(s, 1.0f / 60.0f);
    if (timing) ++frames;
    if (run.step()) break;
  }
  // A run that never began gets 0, which the return value turns into failure, so the ratios never
  // divide by 0.
  out.wall = timing ? std::chrono::duration<double>(Clock::now() - started).count() : 0.0;
  out.sim = double(frames) / 60.0;
  out.result = run.result();
  closeSession(s);
  // The ask and the autoplay choice outlive the session and would carry over into the next run.
  requestGoldRun("");
  setAutoplay("off");
  return out.wall > 0.0;
}
}  // namespace

std::string runGoldRushBench(const std::string& dataDir) {
  // Fresh folders each time; the machine only ever slows a run down, so the fastest counts.
  constexpr int kRuns = 3;
  std::vector<TimedRun> gold, monster;
  for (int k = 0; k < kRuns; ++k)
    for (const char* mode : {"goldrush", "monster"}) {
      const std::string dir = (std::filesystem::path(dataDir) / (std::string(mode) + std::to_string(k))).string();
      std::error_code ec;
      std::filesystem::create_directories(dir, ec);
      TimedRun t;
      if (!timeOneRun(dir, mode, t)) return "";
      (std::string(mode) == "monster" ? monster : gold).push_back(t);
    }
  auto best = [](const std::vector<TimedRun>& runs) {
    // The ratio is simulated over real time: 60 s played in 0.5 s gives 120 and beats the 100 of a
    // run that took 0.6 s.
    return *std::max_element(runs.begin(), runs.end(),
                             [](const TimedRun& a, const TimedRun& b) { return a.sim / a.wall < b.sim / b.wall; });
  };
  std::vector<std::string> all;
  for (const TimedRun& t : gold) all.push_back(JsonLine::fixedText(t.sim / t.wall, 1));
  const TimedRun g = best(gold), m = best(monster);
  return JsonLine()
      .text("bench", "goldrush")
      .text("result", g.result)
      .fixed("sim_seconds", g.sim, 2)
      .fixed("wall_seconds", g.wall, 4)
      .fixed("ratio", g.sim / g.wall, 1)
      .raw("ratio_runs", JsonLine::array(all))
      .text("monster_result", m.result)
      .fixed("monster_ratio", m.sim / m.wall, 1)
      .str();
}

}  // namespace flurry::app

namespace {
flurry::bench::Registrar gGoldRushBench("goldrush", [](const flurry::bench::BenchOptions& o) {
  std::string dir = o.dataDir;
  if (dir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "flurry-goldrush-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::string();
    dir = pattern;
  }
  std::string line = flurry::app::runGoldRushBench(dir);
  // Only the temporary folder made here is removed; a folder passed in stays.
  if (o.dataDir.empty()) std::filesystem::remove_all(dir);
  return line;
});
}  // namespace
