#pragma once
// The command line of the flurry binary. Later features add their options here; the ones
// below are a contract that tests and outside checks rely on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace flurry::app {

struct Options {
  bool headless = false;          ///< no window, null audio, fixed 1/60 s frames, as fast as it can
  std::string dataDir;            ///< preference store and logs; empty: the XDG data folder
  std::optional<std::uint64_t> seed;  ///< seeds Random; unset: from the clock
  double runSeconds = -1;         ///< >= 0: run that much game time, print the summary line, exit 0
  std::string prefsCommand;       ///< "dump": print every stored entry as JSON lines and exit
  std::string bench;              ///< benchmark scenario to run (engine, saves, world, render...)
  int frames = 0;                 ///< frame count for frame-based benchmarks
  std::string screenshot;         ///< write the last frame of the run as PNG here
  int width = 540;                ///< window size in pixels (a phone held upright)
  int height = 960;
  bool fullscreen = false;
  std::string scene;              ///< open this scene by name instead of the start-up scene
  std::optional<float> adFill;    ///< overrides the test ad network's fill rate (0..1) for this run
  bool help = false;
};

/// Parses argv. On a bad or unknown option returns false and sets `error` to one line.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
/// The usage line printed with errors.
std::string usageLine();
/// The full --help text.
std::string helpText();
/// The data folder to use: the option, else $XDG_DATA_HOME/flurry, else ~/.local/share/flurry.
std::string resolveDataDir(const Options& o);

}  // namespace flurry::app
