// The flurry binary: the game window, or a headless run for tests, benchmarks and checks.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/headless_runner.h"
#include "app/options.h"
#include "app/race_run.h"
#include "app/serve_config.h"
#include "app/window_app.h"
#include "state/levels_number_manager.h"

using namespace flurry::app;

namespace {
bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}
}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!parseOptions(argc, argv, o, error)) {
    std::fprintf(stderr, "flurry: %s\n%s\n", error.c_str(), usageLine().c_str());
    return 2;
  }
  if (o.help) {
    std::printf("%s", helpText().c_str());
    return 0;
  }
  // A file-size limit must cost the write that crosses it (the store and the log say so and
  // play on), not the whole game: without this the kernel's SIGXFSZ ends it with no word.
  std::signal(SIGXFSZ, SIG_IGN);
  flurry::LevelsNumberManager::setLevelsDir(o.levelsDir);
  if (!checkRaceLayout(o, error)) {
    std::fprintf(stderr, "flurry: %s\n%s\n", error.c_str(), usageLine().c_str());
    return 2;
  }
  if (!o.serveConfig.empty()) return runServeConfig(o);
  if (!o.prefsCommand.empty()) return runPrefs(o);
  if (!o.bench.empty() && o.headless) return runBench(o);
  if (!o.headless && !haveDisplay()) {
    std::fprintf(stderr, "flurry: no display found: set DISPLAY to an X server, or pass --headless\n");
    return 2;
  }
  if (!o.bench.empty()) return runBench(o);
  if (!o.headless) return runWindowed(o);
  return runHeadless(o);
}
