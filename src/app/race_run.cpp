#include "app/race_run.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/game_session.h"
#include "app/gold_run.h"
#include "app/lobby_run.h"
#include "app/script_run.h"
#include "extras/power_ups_manager.h"
#include "flow/game_play_manager.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "scenes/bench_registry.h"
#include "platform/button.h"
#include "platform/joystick.h"
#include "platform/json_line.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/world_hash.h"
#include "race/ai_controller.h"
#include "race/cameramovement.h"
#include "race/player_controller.h"
#include "race/quarn_manager.h"
#include "race/autopilot.h"
#include "race/novice.h"
#include "race/route_walker.h"
#include "state/level_behaiour.h"
#include "state/level_manager.h"
#include "state/levels_number_manager.h"
#include "state/my_player_prefs.h"

namespace flurry::app {

void applyRaceRequest(const Options& o) {
  // A Gold Rush run is opened from the race menu, by the offer's own step.
  requestGoldRun(o.mode);
  if (o.mode == "tutorial") {
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 0);
    return;
  }
  if (o.level || !o.mode.empty()) PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
  if (o.level) MyPlayerPrefs::setSelectedLevel(*o.level);
  if (o.mode == "boss") {
    RaceRequest::open({RaceMode::Boss, -1, o.layout});
  } else if (o.mode == "hurdles") {
    RaceRequest::open({RaceMode::Hurdles, -1, o.layout});
    MyPlayerPrefs::setHurdlesLevel(o.layout);
    // Hurdles races are offered once the first main level is won; a run that asks for one
    // without a level plays it as that player would (its clock is twice that level's time).
    if (!o.level && MyPlayerPrefs::getSelectedLevel() < 1) MyPlayerPrefs::setSelectedLevel(1);
  }
}

bool checkRaceLayout(const Options& o, std::string& error) {
  if (o.mode != "boss" && o.mode != "hurdles") return true;
  const LevelsNumberManager& cat = LevelsNumberManager::shipped();
  const std::size_t n = o.mode == "boss" ? cat.bossFiles.size() : cat.hurdlesFiles.size();
  const std::string kind = o.mode == "boss" ? "Boss" : "Hurdles";
  if (n == 0) error = "no " + kind + " layout in " + LevelsNumberManager::levelsDir() + " validates";
  else if (std::size_t(o.layout) >= n)
    error = "--layout " + std::to_string(o.layout) + ": the " + kind + " layouts are 0.." + std::to_string(n - 1);
  return error.empty();
}

namespace {
std::string gAutoplay;

PLayerController* racer(GamePlayManager& gm);
}  // namespace

void setAutoplay(const std::string& mode) {
  gAutoplay = mode == "pilot" || mode == "novice" ? mode : "idle";
  if (gAutoplay == "idle") Joystick::clearScripted();
  autoplayFrame();
}

void autoplayFrame() {
  openRequestedGoldRun();
  runnerAutoplayFrame(gAutoplay);
  if (!gAutoplay.empty()) lobbyAutoplayFrame(gAutoplay == "pilot");
  GamePlayManager* gm = GamePlayManager::instance.get();
  if (!gm || !gm->currentLevel) return;
  PLayerController* p = racer(*gm);
  if (!p || !p->gameObject()->activeInHierarchy()) return;
  auto* pilot = p->gameObject()->GetComponent<Autopilot>();
  auto* novice = p->gameObject()->GetComponent<NovicePlayer>();
  if (gAutoplay.empty()) return;  // nobody asked: whatever steers the player stays
  if (pilot && gAutoplay != "pilot") Destroy(pilot), pilot = nullptr;
  if (novice && gAutoplay != "novice") Destroy(novice), novice = nullptr;
  if (!gm->raceStarted) return;
  if (gAutoplay == "pilot" && !pilot) p->gameObject()->AddComponent<Autopilot>()->player = p;
  if (gAutoplay == "novice" && !novice) p->gameObject()->AddComponent<NovicePlayer>()->player = p;
}

Button* shownButton(const std::string& name) {
  GameObject* g = GameObject::Find(name);
  if (!g || !g->activeInHierarchy()) return nullptr;
  auto* b = g->GetComponent<Button>();
  return b && b->interactable ? b : nullptr;
}

namespace {

// What may lie over the race menu as its scene opens, each with the button a player turns it
// down with: the Hurdles announcement, the bonus and monster offers, the shop opened for a look.
constexpr const char* kMenuCovers[] = {"CloseHurdlesUnlockedButton", "CloseBonusButton", "CloseRewardedButton",
                                       "CloseShopButton"};

// Turns down what may cover the start button, as a player would before pressing it.
void clearMenu() {
  for (const char* name : kMenuCovers)
    if (Button* b = shownButton(name)) b->click();
}

// Once the race is under way, nothing should lie over its pause button: a panel left up over the
// race (a new one the runner does not turn down, say) is said once per panel.
void checkRaceUncovered() {
  static std::string reported;
  Button* pause = shownButton("PauseButton");
  GameObject* over = pause ? coverOver(*pause) : nullptr;
  if (!over || coverName(over) == reported) return;
  reported = coverName(over);
  Log::error("race: the pause button is covered by " + reported + " while the race is on");
}

PLayerController* racer(GamePlayManager& gm) {
  if (gm.currentPlayer < 0 || gm.currentPlayer >= int(gm.playerController.size())) return nullptr;
  return gm.playerController[size_t(gm.currentPlayer)].get();
}
}  // namespace

float RaceDriver::timeLimit() const {
  const LevelsNumberManager& cat = LevelsNumberManager::shipped();
  if (o_.mode == "tutorial") return 120.0f;
  const float t = cat.timeOf(o_.mode.empty() ? level_ : MyPlayerPrefs::getSelectedLevel());
  if (o_.mode == "hurdles") return 2.0f * t;
  return t > 0.0f ? t : 120.0f;
}

// The race scene is ready once its manager has placed the player on the layout; a main race
// then waits for its start button, which the driver presses as a player would.
bool RaceDriver::begin() {
  GamePlayManager* gm = GamePlayManager::instance.get();
  if (!gm || !gm->currentLevel || !racer(*gm) || !racer(*gm)->gameObject()->activeInHierarchy()) return false;
  if (!gm->raceStarted) {
    clearMenu();
    if (Button* start = shownButton("StartButton")) start->click();
    else gm->startGameplay();
  }
  if (!gm->raceStarted) return false;
  started_ = true;
  startedAt_ = Time::time;
  raceClock_ = 0.0;
  level_ = gm->raceLevelIndex();
  if (o_.walkToFinish) {
    // The route proves the layout; nobody races it.
    for (const Ref<GameObject>& g : gm->ai)
      if (g) g->SetActive(false);
    for (const Ref<GameObject>& g : gm->animals)
      if (g) g->SetActive(false);
    PLayerController* p = racer(*gm);
    auto* walker = p->gameObject()->AddComponent<RouteWalker>();
    walker->racer = p;
    walker->level = gm->currentLevel;
  }
  if (!o_.autoplay.empty()) setAutoplay(o_.autoplay);
  windowStart_ = lastSample_ = Time::time;
  racers_.clear();
  return true;
}

// Every 30 game seconds, each racer still in the race must have got somewhere: its path,
// sampled each second, at least a unit long (standing, or pressed against a wall, is not).
void RaceDriver::watchHeadway() {
  GamePlayManager* gm = GamePlayManager::instance.get();
  if (!gm || gm->levelCompleted) return;
  if (Time::time - lastSample_ < 1.0f && !racers_.empty()) return;
  lastSample_ = Time::time;
  std::vector<GameObject*> now;
  if (PLayerController* p = racer(*gm); p && !p->levelWin && o_.autoplay != "idle") now.push_back(p->gameObject());
  for (const Ref<GameObject>& g : gm->ai)
    if (g && g->activeInHierarchy()) now.push_back(g.get());
  for (const Ref<GameObject>& g : gm->animals)
    if (g && g->activeInHierarchy()) now.push_back(g.get());
  const bool windowOver = Time::time - windowStart_ >= 30.0f;
  for (GameObject* g : now) {
    auto it = std::find_if(racers_.begin(), racers_.end(), [g](const Headway& h) { return h.racer.get() == g; });
    if (it == racers_.end()) {
      racers_.push_back({g, g->transform()->position(), 0.0f});
      continue;
    }
    const Vector3 p = g->transform()->position();
    it->path += Vector3::Distance(p, it->last);
    it->last = p;
    if (windowOver && it->path < 1.0f && !stuckRacer_) {
      char at[96];
      std::snprintf(at, sizeof at, " at (%.1f, %.1f, %.1f)", double(p.x), double(p.y), double(p.z));
      Log::error("race: " + g->name + " made no headway for 30 s (level " + std::to_string(level_) +
                 (o_.mode.empty() ? std::string() : ", " + o_.mode + " layout " + std::to_string(o_.layout)) + ")" + at);
      stuckRacer_ = true;
    }
  }
  if (windowOver) {
    windowStart_ = Time::time;
    for (Headway& h : racers_) h.path = 0.0f;
  }
}

bool RaceDriver::step() {
  if (gold_) return gold_->step();
  if (!result_.empty()) return true;
  // A run that opens in the lobby ends once the autopilot has left it and the race scene opened.
  if (lobbyVisit_ || inLobby()) return lobbyStep();
  if (!started_ && !begin()) return false;
  if (!Time::isHeld(Hold::FullScreenAd)) raceClock_ += Time::unscaledDeltaTime;
  GamePlayManager* gm = GamePlayManager::instance.get();
  if (!gm) {
    result_ = "timeout";
    return true;
  }
  if (PLayerController* p = racer(*gm)) stage_ = p->stage;
  // The gameplay ad timer's panel freezes the race until a choice is made; a player who only
  // races says no thanks.
  if (Button* noThanks = shownButton("AdNoThanksButton")) noThanks->click();
  // Two seconds in, the opening fade is over: the race should have the screen to itself.
  if (!uncoveredChecked_ && Time::time - startedAt_ > 2.0f && !Time::anyHeld() && !gm->levelCompleted) {
    uncoveredChecked_ = true;
    checkRaceUncovered();
  }
  watchHeadway();
  autoplayFrame();
  // The race's phase says how it ended; the result is taken once its closing sequence is over
  // (the win paid and shown, the lost panel up).
  const RacePhase phase = gm->race ? gm->race->phase() : RacePhase::Opening;
  if (phase == RacePhase::Won && gm->victoryDone) {
    result_ = "won";
    winner_ = "PLAYER";
  } else if (phase == RacePhase::Lost && gm->levelCompleted) {
    result_ = "lost";
    // A Boss animal is not among the bots: it reads as the first rival, as it always has.
    winner_ = "bot0";
    GameObject* first = gm->race->winner.get();
    for (std::size_t i = 0; i < gm->ai.size(); ++i)
      if (first && gm->ai[i].get() == first) winner_ = "bot" + std::to_string(i);
  } else if (phase == RacePhase::TimedOut || raceClock_ > timeLimit() + 15.0f) {
    // The level's clock ran out (the game freezes on its time-out panel), or the race went on
    // past the level's time plus the closing sequence.
    result_ = o_.walkToFinish ? "stuck" : "timeout";
    if (!o_.walkToFinish) {
      char why[160];
      std::snprintf(why, sizeof why, "race: %s after %.1f s of race (%.1f s of game time, the clock %.0f s), stage %d",
                    phase == RacePhase::TimedOut ? "the clock ran out" : "no result", raceClock_,
                    double(Time::time - startedAt_), double(timeLimit()), stage_);
      Log::info(why);
    }
  }
  if (!result_.empty()) endedAt_ = Time::time;
  if (!result_.empty() && !o_.autoplay.empty()) setAutoplay("off");
  return !result_.empty();
}

bool RaceDriver::sawNegativeCount() const { return gold_ && gold_->sawNegativeCount(); }

bool RaceDriver::lobbyStep() {
  lobbyVisit_ = true;
  if (!started_) {
    started_ = true;
    startedAt_ = Time::time;
    if (!o_.autoplay.empty()) setAutoplay(o_.autoplay);
  }
  autoplayFrame();
  if (lobbyLine_.empty()) lobbyLine_ = takeLobbyResult();
  if (lobbyLine_.empty() || inLobby() || !GamePlayManager::instance) return false;
  result_ = "left";
  endedAt_ = Time::time;
  setAutoplay("off");
  return true;
}

std::string RaceDriver::resultLine(double wallSeconds) const {
  if (gold_) return gold_->resultLine(wallSeconds);
  if (lobbyVisit_) return lobbyLine_;
  JsonLine line;
  line.text("result", result_).integer("level", level_);
  if (result_ == "stuck") line.integer("stage", stage_);
  if (!winner_.empty() && !o_.walkToFinish) line.text("winner", winner_);
  if (!o_.mode.empty()) line.text("mode", o_.mode).integer("layout", o_.layout);
  return line.fixed("sim_seconds", double(endedAt_ - startedAt_), 3)
      .fixed("limit_seconds", double(timeLimit()), 0)
      .fixed("wall_seconds", wallSeconds, 3)
      .integer("coins", MyPlayerPrefs::getCoins())
      .text("hash", worldHash())
      .str();
}

}  // namespace flurry::app

namespace flurry::app {

namespace {
// One race of the soak: main levels mostly, with the tutorial, Boss and Hurdles layouts mixed in.
Options soakRace(const Options& base, int i) {
  Options o = base;
  o.soak = 0;
  o.autoplay = "pilot";
  o.walkToFinish = false;
  o.level.reset();
  o.mode.clear();
  o.layout = 0;
  const LevelsNumberManager& cat = LevelsNumberManager::shipped();
  const int pick = Random::range(0, 20);
  if (pick == 0) o.mode = "tutorial";
  else if (pick < 3 && !cat.bossFiles.empty()) o.mode = "boss", o.layout = Random::range(0, int(cat.bossFiles.size()));
  else if (pick < 6 && !cat.hurdlesFiles.empty()) o.mode = "hurdles", o.layout = Random::range(0, int(cat.hurdlesFiles.size()));
  else if (pick == 6) o.mode = "goldrush";
  else if (pick == 7) o.mode = "monster";
  else o.level = std::max(0, i % std::max(1, int(cat.levels.size())));
  // The mode races run at some player's main level (the Hurdles clock grows with it); the
  // Hurdles button opens only once the first level is won.
  const int lowest = o.mode == "hurdles" && cat.levels.size() > 1 ? 1 : 0;
  if (!o.mode.empty()) o.level = Random::range(lowest, std::max(lowest + 1, int(cat.levels.size())));
  return o;
}

void openRace(const Options& o) {
  RaceRequest::clear();
  applyRaceRequest(o);
  SceneManager::LoadScene("GamePlay");
  Engine::current().flushSceneLoads();
}
}  // namespace

int runSoak(const Options& base) {
  Session s;
  std::string error;
  if (!openSession(base, s, error)) {
    std::fprintf(stderr, "flurry: %s\n", error.c_str());
    return 1;
  }
  const float dt = 1.0f / 60.0f;
  stepSession(s, dt);
  int won = 0, lost = 0, timeout = 0, stuck = 0, goldRuns = 0, monsterRuns = 0, negative = 0;
  int lobbyVisits = 0, lobbyStuck = 0;
  const int takenBefore = PowerUpsManager::taken;
  for (int i = 0; i < base.soak; ++i) {
    Options o = soakRace(base, i);
    openRace(o);
    RaceDriver race(o);
    // Now and then a thumb slips: the stick goes somewhere random for a moment.
    float noiseLeft = 0.0f;
    for (long f = 0; f < 60L * 60 * 10; ++f) {
      stepSession(s, dt);
      if (race.step()) break;
      GamePlayManager* gm = GamePlayManager::instance.get();
      PLayerController* p = gm ? racer(*gm) : nullptr;
      Autopilot* pilot = p ? p->gameObject()->GetComponent<Autopilot>() : nullptr;
      if (!pilot) continue;
      if (noiseLeft > 0.0f) {
        noiseLeft -= dt;
        if (noiseLeft <= 0.0f) pilot->setEnabled(true);
      } else if (Random::range(0.0f, 1.0f) < 0.004f) {
        noiseLeft = Random::range(0.2f, 1.0f);
        pilot->setEnabled(false);
        Joystick::setScripted(Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f));
      }
    }
    const std::string& r = race.result();
    if (MyPlayerPrefs::getCoins() < 0 || race.sawNegativeCount()) {
      ++negative;
      Log::error("soak: race " + std::to_string(i) + " left a negative battery count or coin balance");
    }
    if (isGoldRushMode(o.mode)) {
      // A gold run ends complete, a monster run at its time-out; anything else never ended.
      ++(o.mode == "monster" ? monsterRuns : goldRuns);
      const bool ended = r == (o.mode == "monster" ? "timeout" : "complete");
      if (!ended) {
        ++stuck;
        Log::error("soak: race " + std::to_string(i) + " (" + o.mode + ") ended " + r);
      }
      continue;
    }
    if (r == "won") ++won;
    else if (r == "lost") ++lost;
    else ++timeout;
    if (r != "won" && r != "lost")
      Log::error("soak: race " + std::to_string(i) + " ended " + r + " (level " + std::to_string(o.level.value_or(0)) +
                 (o.mode.empty() ? std::string() : ", " + o.mode + " layout " + std::to_string(o.layout)) + ")");
    if (race.sawStuckRacer()) ++stuck;
    // Every fourth main win goes on to the lobby, as a player who likes to spend would.
    if (r == "won" && o.mode.empty() && won % 4 == 0) {
      const LobbyVisit visit = visitLobbyFromWinPanel(s);
      lobbyVisits += visit != LobbyVisit::NoWay;
      lobbyStuck += visit == LobbyVisit::Stuck;
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.startedAt).count();
  const std::string line = JsonLine()
                               .integer("races", base.soak)
                               .integer("won", won)
                               .integer("lost", lost)
                               .integer("timeout", timeout)
                               .integer("stuck", stuck)
                               .integer("crashes", 0)
                               .integer("power_ups", PowerUpsManager::taken - takenBefore)
                               .integer("gold_runs", goldRuns)
                               .integer("monster_runs", monsterRuns)
                               .integer("negative", negative)
                               .integer("lobby_visits", lobbyVisits)
                               .integer("lobby_stuck", lobbyStuck)
                               .fixed("wall_seconds", wall, 3)
                               .str();
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  closeSession(s);
  return 0;
}

namespace {
// One race of the difficulty table: who plays, what (-1 the tutorial), and the seed.
struct TableRace {
  const char* model;
  int level;
  std::uint64_t seed;
};

// Starts this binary on one race as `--headless --data-dir DIR --seed S --level I|--mode tutorial
// --autoplay MODEL` would be started by hand, so that every race of the table can be replayed
// alone; its result line comes back through the returned pipe.
bool startTableRace(const TableRace& t, const std::string& dir, pid_t& pid, int& out) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  std::vector<std::string> args = {"flurry", "--headless", "--data-dir", dir, "--seed", std::to_string(t.seed), "--autoplay", t.model};
  if (t.level < 0) args.insert(args.end(), {"--mode", "tutorial"});
  else args.insert(args.end(), {"--level", std::to_string(t.level)});
  pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 2);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return false;
  }
  out = fds[0];
  return true;
}

// The text value of `key` in a result line; "" when it has none.
std::string jsonText(const std::string& line, const std::string& key) {
  const std::string head = "\"" + key + "\":\"";
  const std::size_t at = line.find(head);
  if (at == std::string::npos) return "";
  const std::size_t from = at + head.size(), to = line.find('"', from);
  return to == std::string::npos ? "" : line.substr(from, to - from);
}

std::string readAll(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
  ::close(fd);
  return text;
}
}  // namespace

std::string runDifficultyBench(const std::string& dataDir, int seeds) {
  const int mainLevels = int(LevelsNumberManager::shipped().levels.size());
  std::vector<TableRace> races;
  for (int seed = 1; seed <= seeds; ++seed) {
    races.push_back({"novice", -1, std::uint64_t(seed)});
    for (int l = 0; l < mainLevels; ++l) {
      races.push_back({"novice", l, std::uint64_t(seed)});
      races.push_back({"pilot", l, std::uint64_t(seed)});
    }
  }
  // A few races side by side, each a process of its own.
  const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::string> result(races.size());
  struct Running {
    std::size_t race;
    pid_t pid;
    int out;
  };
  std::vector<Running> running;
  std::size_t next = 0;
  bool failed = false;
  while ((next < races.size() && !failed) || !running.empty()) {
    while (!failed && next < races.size() && running.size() < workers) {
      Running r{next, -1, -1};
      const std::string dir = (std::filesystem::path(dataDir) / ("race" + std::to_string(next))).string();
      if (!startTableRace(races[next], dir, r.pid, r.out)) failed = true;
      else running.push_back(r), ++next;
    }
    // The oldest first: its pipe closes when its race is over.
    Running r = running.front();
    running.erase(running.begin());
    const std::string line = readAll(r.out);
    ::waitpid(r.pid, nullptr, 0);
    result[r.race] = jsonText(line, "result");
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(dataDir) / ("race" + std::to_string(r.race)), ec);
  }
  if (failed) {
    Log::error("bench difficulty: could not start a race process");
    return "";
  }
  std::vector<int> novice(std::size_t(mainLevels) + 1, 0), pilot(std::size_t(mainLevels), 0);
  int timeouts = 0, missing = 0;
  std::vector<std::string> timedOut;  // "model level seed", so a time-out can be replayed
  for (std::size_t i = 0; i < races.size(); ++i) {
    const TableRace& t = races[i];
    if (result[i].empty()) ++missing;
    else if (result[i] != "won" && result[i] != "lost") {
      ++timeouts;
      timedOut.push_back(JsonLine::quote(std::string(t.model) + " " + (t.level < 0 ? "tutorial" : std::to_string(t.level)) +
                                          " " + std::to_string(t.seed)));
    }
    if (result[i] != "won") continue;
    if (std::string(t.model) == "novice") ++novice[std::size_t(t.level + 1)];
    else ++pilot[std::size_t(t.level)];
  }
  if (missing > 0) {
    Log::error("bench difficulty: " + std::to_string(missing) + " races gave no result");
    return "";
  }
  JsonLine n, p;
  n.integer("tutorial", novice[0]);
  for (int l = 0; l < mainLevels; ++l) {
    n.integer(std::to_string(l), novice[std::size_t(l + 1)]);
    p.integer(std::to_string(l), pilot[std::size_t(l)]);
  }
  return JsonLine()
      .text("bench", "difficulty")
      .raw("novice", n.str())
      .raw("pilot", p.str())
      .integer("timeouts", timeouts)
      .raw("timed_out", JsonLine::array(timedOut))
      .integer("seeds", seeds)
      .str();
}

namespace {
struct TimedRace {
  std::string result;
  double sim = 0, wall = 0, p50 = 0, worst = 0;
};

// One race of main level 0 with the autopilot, timed from its start to its result.
bool timeOneRace(const std::string& dataDir, TimedRace& out) {
  Options o;
  o.headless = true;
  o.dataDir = dataDir;
  o.seed = 1;
  o.level = 0;
  o.autoplay = "pilot";
  Session s;
  std::string error;
  if (!openSession(o, s, error)) return false;
  const float dt = 1.0f / 60.0f;
  stepSession(s, dt);
  openRace(o);
  RaceDriver race(o);
  using Clock = std::chrono::steady_clock;
  Clock::time_point started{};
  bool timing = false;
  long raceFrames = 0;
  std::vector<double> frameUs;
  while (s.frames < 60L * 600) {
    const bool racing = GamePlayManager::instance && GamePlayManager::instance->raceStarted;
    if (racing && !timing) started = Clock::now(), timing = true;
    const auto f0 = Clock::now();
    stepSession(s, dt);
    if (timing) {
      ++raceFrames;
      frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - f0).count());
    }
    if (race.step()) break;
  }
  out.wall = timing ? std::chrono::duration<double>(Clock::now() - started).count() : 0.0;
  std::sort(frameUs.begin(), frameUs.end());
  out.p50 = frameUs.empty() ? 0.0 : frameUs[frameUs.size() / 2];
  out.worst = frameUs.empty() ? 0.0 : frameUs.back();
  out.sim = double(raceFrames) * dt;
  out.result = race.result();
  closeSession(s);
  return out.wall > 0.0;
}
}  // namespace

std::string runRaceBench(const std::string& dataDir) {
  // The same race three times, each from a fresh folder: the machine only ever slows a run
  // down, so the fastest is the one to go by; all three are reported.
  constexpr int kRuns = 3;
  std::vector<TimedRace> runs;
  for (int k = 0; k < kRuns; ++k) {
    const std::string dir = (std::filesystem::path(dataDir) / ("run" + std::to_string(k))).string();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    TimedRace t;
    if (!timeOneRace(dir, t)) return "";
    runs.push_back(t);
  }
  const TimedRace* best = &runs[0];
  std::vector<std::string> all;
  for (const TimedRace& t : runs) {
    if (t.sim / t.wall > best->sim / best->wall) best = &t;
    all.push_back(JsonLine::fixedText(t.sim / t.wall, 1));
  }
  return JsonLine()
      .text("bench", "race")
      .integer("level", 0)
      .text("result", best->result)
      .fixed("sim_seconds", best->sim, 2)
      .fixed("wall_seconds", best->wall, 4)
      .fixed("frame_us_p50", best->p50, 1)
      .fixed("frame_us_max", best->worst, 0)
      .fixed("ratio", best->sim / best->wall, 1)
      .raw("ratio_runs", JsonLine::array(all))
      .str();
}

}  // namespace flurry::app

namespace {
flurry::bench::Registrar gRaceBench("race", [](const flurry::bench::BenchOptions& o) {
  std::string dir = o.dataDir;
  if (dir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "flurry-race-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::string();
    dir = pattern;
  }
  std::string line = flurry::app::runRaceBench(dir);
  if (o.dataDir.empty()) std::filesystem::remove_all(dir);
  return line;
});

flurry::bench::Registrar gDifficultyBench("difficulty", [](const flurry::bench::BenchOptions& o) {
  std::string dir = o.dataDir;
  if (dir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "flurry-difficulty-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::string();
    dir = pattern;
  }
  std::string line = flurry::app::runDifficultyBench(dir, 20);
  if (o.dataDir.empty()) std::filesystem::remove_all(dir);
  return line;
});
}  // namespace
