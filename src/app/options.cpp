/*
 * Turns the command line into an Options value and supplies the texts shown for it. parseOptions()
 * walks argv once, checks each value by itself and stops at the first bad one with a one-line
 * error. Numbers go through parseNumber(), which is strict about the whole text. The three words
 * after --prefs set are only stored there; parsePrefEntry() checks them later, since it has to ask
 * the preferences which type the key already has. resolveDataDir() settles the data folder from
 * the option and the environment.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <type_traits>

#include "platform/dev_server.h"
#include "state/my_player_prefs.h"

namespace flurry::app {

// Also the first line of helpText(). A new option needs a branch in parseOptions() and an entry in
// both texts, which are written by hand.
std::string usageLine() {
  return "usage: flurry [--headless] [--data-dir DIR] [--seed N] [--run-seconds S] [--prefs dump|set KEY TYPE VALUE] "
         "[--bench NAME [--frames N]] [--screenshot FILE] [--size WxH] [--fullscreen] [--ad-fill F] [--ads-off] [--scene NAME] "
         "[--levels DIR] [--level I] [--mode tutorial|boss|hurdles|goldrush|monster [--layout K]] [--walk-to-finish] [--autoplay pilot|novice|idle] "
         "[--soak N] [--script FILE] [--remote-config URL] [--lang L] [--dump-ad-flags] "
         "[--serve-config FILE [--port N] [--serve-mode M] [--collect OUT]] [--collector URL] [--offline] [--help]";
}

std::string helpText() {
  return usageLine() + "\n\n"
         "  --headless          no window and no sound device; fixed 1/60 s frames, as fast as it can\n"
         "  --data-dir DIR      where the saved game (prefs.sqlite) and logs live\n"
         "                      (default: $XDG_DATA_HOME/flurry or ~/.local/share/flurry)\n"
         "  --seed N            seeds the random generator; the same seed gives the same run\n"
         "  --run-seconds S     run S seconds of game time, print a JSON summary line, exit\n"
         "  --prefs dump        print every stored entry as one JSON line and exit\n"
         "  --prefs set KEY TYPE VALUE\n"
         "                      store one entry (TYPE int, float or string) and exit; a key the\n"
         "                      game stores as another type, or a VALUE that is not a whole TYPE,\n"
         "                      is refused with exit 2\n"
         "  --bench NAME        run a benchmark and print a JSON line: engine, saves, world, physics,\n"
         "                      levels, ui, audio (with --headless), render (needs a display)\n"
         "  --frames N          frames for frame-based benchmarks\n"
         "  --screenshot FILE   write the last frame as PNG (with --run-seconds)\n"
         "  --size WxH          window size (default 540x960)\n"
         "  --fullscreen        start fullscreen (F11 toggles)\n"
         "  --ad-fill F         fill rate 0..1 of the test ad network for this run\n"
         "  --ads-off           every ad switched off for this run (the remote flag disableAllAds36)\n"
         "  --scene NAME        open a scene by name instead of the start-up (\"Level 3\", \"TestYard\")\n"
         "  --levels DIR        read the level files and catalogue.json from DIR instead of the\n"
         "                      installed levels folder\n"
         "  --level I           race main level index I (from 0) as a returning player would\n"
         "  --mode M            tutorial, boss or hurdles: open that race instead of a main level;\n"
         "                      goldrush or monster: open that Gold Rush run from the race menu as\n"
         "                      its offer does (with --autoplay: the run's result line)\n"
         "  --layout K          the Boss or Hurdles layout (from 0) for --mode boss|hurdles\n"
         "  --walk-to-finish    a fixed route walks the player to the finish (the bots stay put);\n"
         "                      prints {\"result\":\"won\"|\"stuck\",...} and exits\n"
         "  --autoplay P        pilot: the autopilot steers the player; novice: a newcomer's play\n"
         "                      (its rules: README); idle: the player stands;\n"
         "                      prints the race's result line and exits\n"
         "  --soak N            play N races across all levels and modes with the autopilot\n"
         "  --script FILE       run the steps of FILE (wait S, press NAME, stick H V, autoplay P,\n"
         "                      shot FILE, quit)\n"
         "  --remote-config URL read the remote configuration from URL (http:// or https://) this run\n"
         "  --lang L            the system language for this run, as a locale name (ru_RU, zh, en)\n"
         "  --dump-ad-flags     print the ad service's flags as one JSON line {\"ad_flags\":{...}} at the end\n"
         "  --serve-config FILE serve FILE on http://127.0.0.1:PORT/config (a development config server)\n"
         "                      until stopped; prints {\"serving\":FILE,\"url\":...} once it listens\n"
         "  --port N            the development server's port (default 8089; 0: any free port)\n"
         "  --serve-mode M      how it answers: normal, slow:S, fail[:STATUS], throttle[:S], hang\n"
         "  --collect OUT       with --serve-config: also take analytics batches POSTed to /collect, each\n"
         "                      record appended to OUT as one JSON line, once per id\n"
         "  --collector URL     send the queued analytics records to this collector (http:// or https://)\n"
         "  --offline           the network counts as unreachable this run: no ad loads, no HTTP request;\n"
         "                      analytics records stay queued for the next online run\n"
         "  --help              this text\n";
}

namespace {
// Game seconds a --run-seconds run may ask for (about 11 days): far beyond any test, and a frame
// count that fits a long.
constexpr double kMostRunSeconds = 1e6;

// The whole text must be the number: no blanks around it, no tail, nothing out of the type's
// range, no inf or NaN. A leading '+' is allowed, as people write it.
template <class T>
bool parseNumber(std::string_view s, T& out) {
  // from_chars refuses a leading '+', so it is removed first: "+5" is read as 5. "+-5" and "++5"
  // keep theirs and are refused, as is a lone "+".
  if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  const char* end = s.data() + s.size();
  auto [stop, ec] = std::from_chars(s.data(), end, out);
  // A stop before the end means a tail: "12abc" stops at 'a', and "5.0" read as an integer stops
  // at the point. A value too large for T sets ec.
  if (ec != std::errc() || stop != end) return false;
  // from_chars accepts "inf" and "nan" for floating types, so they are ruled out here.
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// One row links a stored type, the word typed for it and the article an error message needs.
struct TypeName {
  PrefEntry::Type type;
  const char* name;     ///< as typed after --prefs set KEY
  const char* article;  ///< for "PlayerEarning is an int"
};
// Read both ways: parsePrefEntry() finds a type by its word, typeName() a word by its type. A new
// type needs a row here and a case in parsePrefEntry().
constexpr TypeName kTypeNames[] = {
    {PrefEntry::Type::Int, "int", "an"},
    {PrefEntry::Type::Float, "float", "a"},
    {PrefEntry::Type::String, "string", "a"},
};

// A type without a row gets the first one, so the reference returned is always valid.
const TypeName& typeName(PrefEntry::Type t) {
  for (const TypeName& n : kTypeNames)
    if (n.type == t) return n;
  return kTypeNames[0];
}
}  // namespace

// Fills o as it goes, so after a false return it holds the options read so far and should not be
// used. An option given twice keeps the last value. --help does not end the parsing: a bad option
// after it is still an error. Whether options fit together is not checked here.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so the loop does not
    // read it as an option. That is how "--seed -5" gets to the number check and is refused there
    // with a message about seeds.
    auto value = [&](const char*& v) {
      if (i + 1 >= argc) {
        error = "option " + std::string(a) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      // Most likely an unset shell variable: the player's own save folder must not stand in.
      if (!*v) {
        error = "--data-dir takes a folder name that is not empty";
        return false;
      }
      o.dataDir = v;
    } else if (a == "--levels") {
      if (!value(v)) return false;
      // With an error code, is_directory() reports a path it cannot look at as false instead of
      // throwing, and the user gets the message below.
      std::error_code ec;
      if (!*v || !std::filesystem::is_directory(v, ec)) {
        error = "--levels takes a folder of level files, and '" + std::string(v) + "' is not one";
        return false;
      }
      o.levelsDir = v;
    } else if (a == "--seed") {
      // Unsigned, so "-1" is refused by the parser and does not wrap round to a huge seed.
      std::uint64_t n;
      if (!value(v)) return false;
      if (!parseNumber(v, n)) {
        error = "--seed takes a whole number from 0 to 18446744073709551615, not '" + std::string(v) + "'";
        return false;
      }
      o.seed = n;
    } else if (a == "--run-seconds") {
      double d;
      if (!value(v)) return false;
      // 0 is allowed and is not the same as leaving the option out, which keeps runSeconds at -1.
      // The upper limit of 1000000 s is 60000000 frames of 1/60 s.
      if (!parseNumber(v, d) || d < 0 || d > kMostRunSeconds) {
        error = "--run-seconds takes a number of seconds from 0 to 1000000, not '" + std::string(v) + "'";
        return false;
      }
      o.runSeconds = d;
    } else if (a == "--prefs") {
      if (!value(v)) return false;
      o.prefsCommand = v;
      if (o.prefsCommand == "set") {
        // Taken as they are, so a value may look like an option ("-5", "--x").
        if (i + 3 >= argc) {
          error = "--prefs set needs KEY TYPE VALUE";
          return false;
        }
        // i stands on "set" here. For "flurry --prefs set K int 5" argc is 6 and i is 2, so
        // arguments 3 to 5 exist. Each ++i also keeps the loop from reading these words as
        // options.
        o.prefsKey = argv[++i];
        o.prefsType = argv[++i];
        o.prefsValue = argv[++i];
      } else if (o.prefsCommand != "dump") {
        error = "--prefs takes: dump, or set KEY TYPE VALUE";
        return false;
      }
    } else if (a == "--bench") {
      if (!value(v)) return false;
      o.bench = v;
    } else if (a == "--frames") {
      // Read as long long and limited before the cast to int, so 5000000000 fails the range test
      // and is not cut down to some other number.
      long long n;
      if (!value(v)) return false;
      if (!parseNumber(v, n) || n <= 0 || n > 10000000) {
        error = "--frames takes a whole number > 0";
        return false;
      }
      o.frames = int(n);
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      o.screenshot = v;
    } else if (a == "--ad-fill") {
      double d;
      if (!value(v)) return false;
      // The limits are tested on the double; both ends count, 0 and 1 included.
      if (!parseNumber(v, d) || d < 0 || d > 1) {
        error = "--ad-fill takes a fill rate from 0 to 1";
        return false;
      }
      o.adFill = float(d);
    } else if (a == "--ads-off") {
      o.adsOff = true;
    } else if (a == "--scene") {
      if (!value(v)) return false;
      o.scene = v;
    } else if (a == "--level" || a == "--layout" || a == "--soak") {
      // The three options share one range, 0 to 100000, which fits an int. Whether such a level or
      // layout exists is not checked here. --soak 0 equals the default, so it asks for no soak.
      long long n;
      if (!value(v)) return false;
      if (!parseNumber(v, n) || n < 0 || n > 100000) {
        error = std::string(a) + " takes a whole number >= 0";
        return false;
      }
      if (a == "--level") o.level = int(n);
      else if (a == "--layout") o.layout = int(n);
      else o.soak = int(n);
    } else if (a == "--mode") {
      if (!value(v)) return false;
      o.mode = v;
      // The words must match exactly, in lower case. An empty mode is refused too, though it is
      // the default when the option is left out.
      if (o.mode != "tutorial" && o.mode != "boss" && o.mode != "hurdles" && o.mode != "goldrush" && o.mode != "monster") {
        error = "--mode takes: tutorial, boss, hurdles, goldrush or monster";
        return false;
      }
    } else if (a == "--walk-to-finish") {
      o.walkToFinish = true;
    } else if (a == "--autoplay") {
      if (!value(v)) return false;
      o.autoplay = v;
      // "off" is accepted as well, and isRaceRun() treats it like no --autoplay at all.
      if (o.autoplay != "pilot" && o.autoplay != "novice" && o.autoplay != "idle" && o.autoplay != "off") {
        error = "--autoplay takes: pilot, novice, idle or off";
        return false;
      }
    } else if (a == "--script") {
      if (!value(v)) return false;
      o.script = v;
    } else if (a == "--serve-config") {
      if (!value(v)) return false;
      // An empty name would look the same as the option left out, and main() would go on to start
      // the game instead of the server.
      if (!*v) {
        error = "--serve-config takes a file name that is not empty";
        return false;
      }
      o.serveConfig = v;
    } else if (a == "--port") {
      long long n;
      if (!value(v)) return false;
      // 0 is a valid choice and asks for any free port; 65535 is the highest port TCP has.
      if (!parseNumber(v, n) || n < 0 || n > 65535) {
        error = "--port takes a port number from 0 to 65535, not '" + std::string(v) + "'";
        return false;
      }
      o.port = int(n);
    } else if (a == "--serve-mode") {
      if (!value(v)) return false;
      // Parsed only to refuse a bad mode at once; the result is dropped and the text itself is
      // kept in o.
      DevServerBehaviour b;
      if (!parseDevServerBehaviour(v, b)) {
        error = "--serve-mode takes: normal, slow:S, fail[:STATUS], throttle[:S] or hang, not '" + std::string(v) + "'";
        return false;
      }
      o.serveMode = v;
    } else if (a == "--remote-config") {
      if (!value(v)) return false;
      const std::string_view url = v;
      // rfind() with position 0 can match only at the start, so this is a prefix test. It is
      // case-sensitive, and nothing after the prefix is checked.
      if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        error = "--remote-config takes an http:// or https:// address, not '" + std::string(v) + "'";
        return false;
      }
      o.remoteConfig = v;
    } else if (a == "--collector") {
      if (!value(v)) return false;
      const std::string_view url = v;
      if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        error = "--collector takes an http:// or https:// address, not '" + std::string(v) + "'";
        return false;
      }
      o.collector = v;
    } else if (a == "--collect") {
      if (!value(v)) return false;
      // Refused because an empty name could not be told from --collect not being given.
      if (!*v) {
        error = "--collect takes a file name that is not empty";
        return false;
      }
      o.collect = v;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--lang") {
      if (!value(v)) return false;
      o.lang = v;
    } else if (a == "--dump-ad-flags") {
      o.dumpAdFlags = true;
    } else if (a == "--size") {
      if (!value(v)) return false;
      const std::string_view sv = v;
      // Splits at the first 'x': "540x960" gives 540 and 960. In "540x960x2" the second part is
      // "960x2", whose tail parseNumber() refuses. A capital X does not count as the separator.
      const std::size_t x = sv.find('x');
      int w = 0, h = 0;
      if (x == std::string_view::npos || !parseNumber(sv.substr(0, x), w) || !parseNumber(sv.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--size takes WIDTHxHEIGHT from 64x64 to 8192x8192, e.g. 540x960, not '" + std::string(v) + "'";
        return false;
      }
      // Stored only after both numbers pass, so a half-read size never reaches o.
      o.width = w;
      o.height = h;
    } else {
      // A bare word without dashes ends up here too, as the program takes no positional arguments.
      error = "unknown option " + std::string(a);
      return false;
    }
  }
  return true;
}

// Checks KEY, then TYPE, then the type already stored, and VALUE last, so the error names the
// first thing wrong. out is left alone until the first three pass; after a bad VALUE it already
// has its key and type, so use it only when true is returned.
bool parsePrefEntry(const Options& o, PrefEntry& out, std::string& error) {
  // Most likely an unset shell variable; the game never reads an empty key.
  if (o.prefsKey.empty()) {
    error = "--prefs set needs a KEY that is not empty";
    return false;
  }
  // Stays null unless the typed word equals a table name exactly; "Int" is refused.
  const TypeName* given = nullptr;
  for (const TypeName& n : kTypeNames)
    if (o.prefsType == n.name) given = &n;
  if (!given) {
    error = "--prefs set takes a TYPE of int, float or string, not '" + o.prefsType + "'";
    return false;
  }
  // A key with no known type may take any of the three. If PlayerEarning is kept as an int and
  // TYPE is string, the message reads "PlayerEarning is an int, not a string".
  if (auto stored = MyPlayerPrefs::storedType(o.prefsKey); stored && *stored != given->type) {
    const TypeName& want = typeName(*stored);
    error = o.prefsKey + " is " + want.article + " " + want.name + ", not " + given->article + " " + given->name;
    return false;
  }
  // Starts from a fresh entry, so the value fields of the other two types hold their defaults and
  // nothing from the caller.
  out = PrefEntry{};
  out.key = o.prefsKey;
  out.type = given->type;
  bool ok = true;
  // The field that receives the number sets its range: 2147483648 is one too many for a 32-bit int
  // and is refused. A string is taken as typed, even when empty, so that case leaves ok true.
  switch (given->type) {
    case PrefEntry::Type::Int:
      ok = parseNumber(o.prefsValue, out.intValue);
      break;
    case PrefEntry::Type::Float:
      ok = parseNumber(o.prefsValue, out.floatValue);
      break;
    case PrefEntry::Type::String:
      out.stringValue = o.prefsValue;
      break;
  }
  if (!ok) {
    // Only the two number types can get here, which is why the hint has two forms.
    error = "'" + o.prefsValue + "' is not " + given->article + " " + given->name +
            (given->type == PrefEntry::Type::Int ? " (a whole number from -2147483648 to 2147483647)"
                                                 : " (a finite number)");
    return false;
  }
  return true;
}

// The first source that is set wins, and a variable that is set but empty counts as unset. With no
// option, no XDG_DATA_HOME and HOME as /home/u, the result is /home/u/.local/share/flurry. Only
// the path is built here; no folder is created.
std::string resolveDataDir(const Options& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/flurry";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/flurry";
  // With neither variable set, the data goes in a folder under the current directory, so the place
  // depends on where the game was started.
  return "./flurry-data";
}

}  // namespace flurry::app
