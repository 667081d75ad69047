#pragma once
// The command line of the flurry binary. Later features add their options here; the ones
// below are a contract that tests and outside checks rely on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace flurry::app {

struct Options {
  bool headless = false;          ///< no window, null audio, fixed 1/60 s frames, as fast as it can
  std::string dataDir;            ///< preference store and logs; empty: the XDG data folder
  std::optional<std::uint64_t> seed;  ///< seeds Random; unset: from the clock
  double runSeconds = -1;         ///< >= 0: run that much game time, print the summary line, exit 0
  std::string prefsCommand;       ///< "dump": print every stored entry as JSON lines; "set": write one
  std::string prefsKey;           ///< --prefs set: the key, as typed
  std::string prefsType;          ///< --prefs set: "int", "float" or "string", as typed
  std::string prefsValue;         ///< --prefs set: the value, as typed (checked by parsePrefEntry)
  std::string bench;              ///< benchmark scenario to run (engine, saves, world, render...)
  int frames = 0;                 ///< frame count for frame-based benchmarks
  std::string screenshot;         ///< write the last frame of the run as PNG here
  int width = 540;                ///< window size in pixels (a phone held upright)
  int height = 960;
  bool fullscreen = false;
  std::string scene;              ///< open this scene by name instead of the start-up scene
  std::optional<float> adFill;    ///< overrides the test ad network's fill rate (0..1) for this run
  bool adsOff = false;            ///< the remote flag disableAllAds36 set for this run
  std::string levelsDir;          ///< level files and catalogue.json; empty: the installed levels folder
  std::optional<int> level;       ///< main level index to race, as a returning player would
  std::string mode;               ///< "", "tutorial", "boss" or "hurdles": the race scene's mode
  int layout = 0;                 ///< Boss or Hurdles layout (from 0) for --mode boss|hurdles
  bool walkToFinish = false;      ///< a fixed route walks the player to the finish, bots idle
  std::string autoplay;           ///< "", "pilot", "novice", "idle" or "off": who steers the player
  int soak = 0;                   ///< > 0: play that many races across all levels and modes
  std::string script;             ///< a file of scripted steps (wait, press, stick, autoplay, shot, quit)
  std::string serveConfig;         ///< --serve-config: serve this file on 127.0.0.1 and do nothing else
  int port = 8089;                 ///< --port: the development server's port (0: any free one)
  std::string serveMode = "normal";  ///< --serve-mode: normal, slow:S, fail[:STATUS], throttle[:S], hang
  std::string collect;             ///< --collect: with --serve-config, the JSON-lines file collected records go to
  std::string collector;           ///< --collector: where queued analytics records are sent this run
  bool offline = false;            ///< --offline: the network counts as unreachable this run
  std::string remoteConfig;        ///< --remote-config: the remote configuration's address for this run
  std::string lang;                ///< --lang: the system language (a locale name) for this run
  bool dumpAdFlags = false;        ///< --dump-ad-flags: print the ad service's flags as the run ends
  bool help = false;
};

/// True when the options ask for a race run that ends with its own result line.
inline bool isRaceRun(const Options& o) { return o.walkToFinish || (!o.autoplay.empty() && o.autoplay != "off"); }

/// Parses argv. On a bad or unknown option returns false and sets `error` to one line.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
/// The entry `--prefs set KEY TYPE VALUE` writes. False, with one line in `error`, when KEY is
/// empty, when TYPE is not int, float or string, when the game stores KEY as another type, or
/// when VALUE is not a whole TYPE (int: a decimal number in the 32-bit range; float: finite).
bool parsePrefEntry(const Options& o, PrefEntry& out, std::string& error);
/// The usage line printed with errors.
std::string usageLine();
/// The full --help text.
std::string helpText();
/// The data folder to use: the option, else $XDG_DATA_HOME/flurry, else ~/.local/share/flurry.
std::string resolveDataDir(const Options& o);

}  // namespace flurry::app
