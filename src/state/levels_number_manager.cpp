/*
 * Loads the list of level files and answers which scene and time limit belong to a main level.
 * shipped() drives it: load() reads the text, parse() checks it, and when either refuses,
 * builtIn() supplies a list of the files that validate. A main level is looked up in two steps:
 * its index gives a scene offset in `levels`, and that offset selects the entry in both levelFiles
 * and levelsTime, so those two lists must stay aligned. The folder is shared state that shipped()
 * compares on each call.
 */
#include "state/levels_number_manager.h"

#include "platform/files.h"
#include "platform/log.h"
#include "scenes/level_file.h"
#include "state/json_reader.h"

namespace flurry {

namespace {
constexpr std::size_t kMostEntries = 1000;

// Names read before a bad entry stay in `out`; parse() can accept that because it drops its whole
// working copy on failure.
bool readFileNames(JsonReader& r, const JsonReader::Json& doc, const std::string& key, std::size_t minSize,
                   std::vector<std::string>& out) {
  const auto* list = r.array(doc, key, "", minSize, kMostEntries);
  if (!list) return false;
  for (std::size_t i = 0; i < list->size(); ++i) {
    std::string name;
    if (!r.textAt((*list)[i], JsonReader::index(key, i), name)) return false;
    if (!LevelsNumberManager::plainFileName(name))
      return r.fail(JsonReader::index(key, i), "not a plain file name in the levels folder");
    out.push_back(name);
  }
  return true;
}

// The level files the game ships with, as catalogue.json lists them: what a refused catalogue
// falls back on.
struct BuiltInLevel {
  const char* file;
  float seconds;
};
constexpr BuiltInLevel kBuiltInMain[] = {{"level_01.json", 80},  {"level_02.json", 70},  {"level_03.json", 110},
                                         {"level_04.json", 140}, {"level_05.json", 125}, {"level_06.json", 125},
                                         {"level_07.json", 130}, {"level_08.json", 150}, {"level_09.json", 155},
                                         {"level_10.json", 180}};
constexpr const char* kBuiltInTutorial = "tutorial.json";
constexpr const char* kBuiltInBoss[] = {"boss_1.json", "boss_2.json"};
constexpr const char* kBuiltInHurdles[] = {"hurdles_1.json", "hurdles_2.json", "hurdles_3.json",
                                           "hurdles_4.json", "hurdles_5.json", "hurdles_6.json"};

std::string gLevelsDir;

// True when the level file validates; its refusal line is kept for the caller's one line.
bool validates(const std::string& dir, const std::string& file, std::vector<std::string>& refused) {
  std::string error;
  if (readLevelFile(dir + "/" + file, &error)) return true;
  refused.push_back(file);
  return false;
}
}  // namespace

bool LevelsNumberManager::plainFileName(const std::string& name) {
  // Names are appended to the folder path. "../x.json" is refused for its slash, but "." and ".."
  // contain none and need their own tests. A NUL would end the path early wherever it is used as a
  // C string.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string LevelsNumberManager::levelsDir() {
  return gLevelsDir.empty() ? std::string(FLURRY_ASSETS_DIR) + "/levels" : gLevelsDir;
}

void LevelsNumberManager::setLevelsDir(const std::string& dir) { gLevelsDir = dir; }

LevelsNumberManager LevelsNumberManager::builtIn(const std::string& dir, std::vector<std::string>& refused) {
  LevelsNumberManager m;
  for (const BuiltInLevel& l : kBuiltInMain) {
    if (!validates(dir, l.file, refused)) continue;
    // The offset is taken before the file is added, which keeps the three lists aligned when a
    // file is left out: if only level_02.json fails, level_03.json becomes offset 1 with its own
    // 110 seconds.
    m.levels.push_back(int(m.levelFiles.size()));
    m.levelFiles.push_back(l.file);
    m.levelsTime.push_back(l.seconds);
  }
  // The tutorial scene builds the fallback layout when its file is refused, so it is kept.
  m.tutorialFile = kBuiltInTutorial;
  // Called only so that a bad tutorial file is listed in `refused`; the result changes nothing
  // else.
  validates(dir, kBuiltInTutorial, refused);
  for (const char* f : kBuiltInBoss)
    if (validates(dir, f, refused)) m.bossFiles.push_back(f);
  for (const char* f : kBuiltInHurdles)
    if (validates(dir, f, refused)) m.hurdlesFiles.push_back(f);
  return m;
}

bool LevelsNumberManager::load(const std::string& path, std::string* error) {
  // Without a slash, find_last_of returns npos, and npos + 1 wraps to 0, so the whole path is
  // taken as the name.
  std::string name = path.substr(path.find_last_of('/') + 1);
  std::string text, why;
  if (!Files::readRegular(path, kMaxFileBytes, text, why)) {
    *this = LevelsNumberManager{};
    // Built by hand in the reader's "file: field: reason" form, because no JsonReader exists until
    // parse() runs.
    const std::string line = name + ": (document): cannot be read (" + why + ")";
    if (error) *error = line;
    else Log::error("refused file " + line);
    return false;
  }
  return parse(text, name, error);
}

bool LevelsNumberManager::parse(const std::string& text, const std::string& fileName, std::string* error) {
  *this = LevelsNumberManager{};
  JsonReader r(fileName);
  // Everything is read into this copy and moved over at the very end, so a failure halfway leaves
  // the object empty, as reset above, and not half filled.
  LevelsNumberManager got;
  JsonReader::Json doc;
  bool ok = r.parse(text, doc) && readFileNames(r, doc, "scenes", 1, got.levelFiles);
  if (ok) {
    const int scenes = int(got.levelFiles.size());
    // Times are read by scene offset, so there is one per scene.
    if (const auto* times = r.array(doc, "levelsTime", "", got.levelFiles.size(), got.levelFiles.size())) {
      for (std::size_t i = 0; i < times->size() && ok; ++i) {
        float t = 0;
        // The value is added below even when it is refused; the loop then ends on `ok`, and the
        // copy holding it is discarded.
        ok = r.numberAt((*times)[i], JsonReader::index("levelsTime", i), t, 5.0f, 3600.0f);
        got.levelsTime.push_back(t);
      }
    } else {
      ok = false;
    }
    // If the times were refused, `ok` is already false, so this list is skipped and the else
    // branch keeps the failure.
    if (const auto* lv = ok ? r.array(doc, "levels", "", 1, kMostEntries) : nullptr) {
      for (std::size_t i = 0; i < lv->size() && ok; ++i) {
        int offset = 0;
        // An offset must name a listed scene: with 10 scenes, 0 to 9 pass. Repeats are accepted,
        // so two main levels may open the same scene, and they then share its time.
        ok = r.integerAt((*lv)[i], JsonReader::index("levels", i), offset, 0, scenes - 1);
        got.levels.push_back(offset);
      }
    } else {
      ok = false;
    }
  }
  ok = ok && r.text(doc, "tutorial", "", got.tutorialFile) && readFileNames(r, doc, "boss", 1, got.bossFiles) &&
       readFileNames(r, doc, "hurdles", 1, got.hurdlesFiles);
  // The tutorial is a single string read by text(), so it has not gone through the name check that
  // readFileNames applies to the lists.
  if (ok && !LevelsNumberManager::plainFileName(got.tutorialFile))
    ok = r.fail("tutorial", "not a plain file name in the levels folder");
  if (!ok) {
    r.reportTo(error);
    return false;
  }
  *this = std::move(got);
  return true;
}

int LevelsNumberManager::buildIndexOf(int levelIndex) const {
  if (levelIndex < 0 || levelIndex >= int(levels.size())) {
    Log::error("level catalogue: no main level " + std::to_string(levelIndex));
    return -1;
  }
  // With a margin of 3, a level whose entry is 6 has build index 9.
  return levelMarginScenes + levels[size_t(levelIndex)];
}

float LevelsNumberManager::timeOf(int levelIndex) const {
  if (levelIndex < 0 || levelIndex >= int(levels.size())) {
    Log::error("level catalogue: no time for main level " + std::to_string(levelIndex));
    return 0.0f;
  }
  const int offset = levels[size_t(levelIndex)];
  // `levels` is a public field, so an offset may not have come through parse(); one without a time
  // gives 0, here without a log line.
  if (offset < 0 || offset >= int(levelsTime.size())) return 0.0f;
  return levelsTime[size_t(offset)];
}

const LevelsNumberManager& LevelsNumberManager::shipped() {
  // One object for the whole run (level managers keep a pointer to it), read again only when
  // the folder changes.
  static LevelsNumberManager catalogue;
  static std::string readFrom;
  static bool read = false;
  const std::string dir = levelsDir();
  if (read && readFrom == dir) return catalogue;
  // Marked as read before loading, so a refused catalogue is not tried again on each call; the
  // built-in list stays until the folder changes.
  read = true;
  readFrom = dir;
  std::string error;
  if (catalogue.load(dir + "/catalogue.json", &error)) return catalogue;
  std::vector<std::string> refused;
  // Assigning into the same static object keeps references returned earlier valid, but its lists
  // are replaced, so pointers to their elements must not be kept across a change of folder.
  catalogue = builtIn(dir, refused);
  std::string left;
  // The separator is added only once there is text before it, giving "a.json, b.json".
  for (const std::string& f : refused) left += (left.empty() ? "" : ", ") + f;
  Log::error("level catalogue: refused " + error + "; playing the built-in list of the level files that validate (" +
             std::to_string(catalogue.levels.size()) + " main, " + std::to_string(catalogue.bossFiles.size()) +
             " Boss, " + std::to_string(catalogue.hurdlesFiles.size()) + " Hurdles" +
             (left.empty() ? std::string(")") : "; left out: " + left + ")"));
  return catalogue;
}

}  // namespace flurry
