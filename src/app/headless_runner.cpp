/*
 * Runs the game from the command line without a window: a play or race run, a change or dump of
 * the store, or a benchmark. Results go to stdout and errors to stderr, and exit codes separate a
 * request that cannot be understood (2) from one that failed (1). A stop signal only sets a flag,
 * so the frame loops here end between frames and the session still closes in order.
 */
#include "app/headless_runner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "app/game_session.h"
#include "app/race_run.h"
#include "app/script_run.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "scenes/bench_registry.h"

namespace flurry::app {

namespace {
std::atomic<bool> gStop{false};
void onSignal(int) { gStop = true; }
}  // namespace

int runHeadless(const Options& o) {
  if (!o.script.empty()) return runScript(o);
  if (o.soak > 0) return runSoak(o);
  Session s;
  std::string error;
  if (!openSession(o, s, error)) {
    std::fprintf(stderr, "flurry: %s\n", error.c_str());
    return 1;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  const float dt = 1.0f / 60.0f;
  // Rounded to whole frames: 2.51 s is 150.6 frames and becomes 151. A negative time means no
  // limit, and 0 runs no frame.
  const long frames = o.runSeconds >= 0 ? long(o.runSeconds * 60.0 + 0.5) : -1;
  if (isRaceRun(o)) {
    RaceDriver race(o);
    while (!gStop && (frames < 0 || s.frames < frames)) {
      stepSession(s, dt);
      if (race.step()) break;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.startedAt).count();
    // step() is asked once more because the loop may also have ended by signal or frame limit; an
    // unfinished race prints the summary line instead.
    std::printf("%s\n", race.step() ? race.resultLine(wall).c_str() : summaryLine(s).c_str());
    // Flushed before the session closes, which may wait on the record upload.
    std::fflush(stdout);
    closeSession(s);
    return 0;
  }
  while (!gStop && (frames < 0 || s.frames < frames)) stepSession(s, dt);
  std::printf("%s\n", summaryLine(s).c_str());
  std::fflush(stdout);
  closeSession(s);
  return 0;
}

int runPrefs(const Options& o) {
  std::string error;
  PrefEntry entry;
  // Checked before the store opens, so a refused entry leaves the data folder as it was.
  if (o.prefsCommand == "set" && !parsePrefEntry(o, entry, error)) {
    std::fprintf(stderr, "flurry: %s\n", error.c_str());
    return 2;
  }
  Session s;
  if (!openSession(o, s, error, /*openStartScene=*/false)) {
    std::fprintf(stderr, "flurry: %s\n", error.c_str());
    return 1;
  }
  if (o.prefsCommand == "set" && !PlayerPrefs::isOpen()) {
    // The store fell back to memory: an exit 0 would claim a write that is already gone.
    std::fprintf(stderr, "flurry: the store in %s could not be opened; %s not written\n", s.dataDir.c_str(),
                 entry.key.c_str());
    closeSession(s);
    return 1;
  }
  if (o.prefsCommand == "set") {
    switch (entry.type) {
      case PrefEntry::Type::Int: PlayerPrefs::SetInt(entry.key, entry.intValue); break;
      case PrefEntry::Type::Float: PlayerPrefs::SetFloat(entry.key, entry.floatValue); break;
      case PrefEntry::Type::String: PlayerPrefs::SetString(entry.key, entry.stringValue); break;
    }
  } else {
    // Whatever command is not "set" ends up here as a dump.
    for (const PrefEntry& e : PlayerPrefs::entries()) std::printf("%s\n", PlayerPrefs::toJson(e).c_str());
    std::fflush(stdout);
  }
  closeSession(s);
  return 0;
}

int runBench(const Options& o) {
  auto& reg = bench::benchRegistry();
  auto it = reg.find(o.bench);
  if (it == reg.end()) {
    std::string names;
    for (auto& [name, fn] : reg) names += (names.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "flurry: no benchmark named '%s' (there are: %s)\n", o.bench.c_str(), names.c_str());
    return 2;
  }
  // Quiet only while the benchmark runs, and switched back before either outcome is reported.
  Log::setQuiet(true);
  bench::BenchOptions bo;
  bo.frames = o.frames;
  if (o.level) bo.level = *o.level;
  bo.dataDir = o.dataDir;
  std::string line = it->second(bo);
  Log::setQuiet(false);
  // An empty line is how a benchmark reports failure.
  if (line.empty()) {
    std::fprintf(stderr, "flurry: benchmark '%s' failed\n", o.bench.c_str());
    return 1;
  }
  std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace flurry::app
