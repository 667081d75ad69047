#include "state/levels_number_manager.h"

#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "state/json_reader.h"

namespace flurry {

namespace {
constexpr std::size_t kMostEntries = 1000;

bool readFileNames(JsonReader& r, const JsonReader::Json& doc, const std::string& key, std::size_t minSize,
                   std::vector<std::string>& out) {
  const auto* list = r.array(doc, key, "", minSize, kMostEntries);
  if (!list) return false;
  for (std::size_t i = 0; i < list->size(); ++i) {
    std::string name;
    if (!r.textAt((*list)[i], JsonReader::index(key, i), name)) return false;
    out.push_back(name);
  }
  return true;
}
}  // namespace

std::string LevelsNumberManager::levelsDir() { return std::string(FLURRY_ASSETS_DIR) + "/levels"; }

bool LevelsNumberManager::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (!in) {
    *this = LevelsNumberManager{};
    Log::error("refused file " + name + ": (document): cannot be read");
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return parse(s.str(), name);
}

bool LevelsNumberManager::parse(const std::string& text, const std::string& fileName) {
  *this = LevelsNumberManager{};
  JsonReader r(fileName);
  LevelsNumberManager got;
  JsonReader::Json doc;
  bool ok = r.parse(text, doc) && readFileNames(r, doc, "scenes", 1, got.levelFiles);
  if (ok) {
    const int scenes = int(got.levelFiles.size());
    // Times are read by scene offset, so there is one per scene.
    if (const auto* times = r.array(doc, "levelsTime", "", got.levelFiles.size(), got.levelFiles.size())) {
      for (std::size_t i = 0; i < times->size() && ok; ++i) {
        float t = 0;
        ok = r.numberAt((*times)[i], JsonReader::index("levelsTime", i), t, 5.0f, 3600.0f);
        got.levelsTime.push_back(t);
      }
    } else {
      ok = false;
    }
    if (const auto* lv = ok ? r.array(doc, "levels", "", 1, kMostEntries) : nullptr) {
      for (std::size_t i = 0; i < lv->size() && ok; ++i) {
        int offset = 0;
        ok = r.integerAt((*lv)[i], JsonReader::index("levels", i), offset, 0, scenes - 1);
        got.levels.push_back(offset);
      }
    } else {
      ok = false;
    }
  }
  ok = ok && r.text(doc, "tutorial", "", got.tutorialFile) && readFileNames(r, doc, "boss", 1, got.bossFiles) &&
       readFileNames(r, doc, "hurdles", 1, got.hurdlesFiles);
  if (!ok) {
    r.report();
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
  return levelMarginScenes + levels[size_t(levelIndex)];
}

float LevelsNumberManager::timeOf(int levelIndex) const {
  if (levelIndex < 0 || levelIndex >= int(levels.size())) {
    Log::error("level catalogue: no time for main level " + std::to_string(levelIndex));
    return 0.0f;
  }
  const int offset = levels[size_t(levelIndex)];
  if (offset < 0 || offset >= int(levelsTime.size())) return 0.0f;
  return levelsTime[size_t(offset)];
}

const LevelsNumberManager& LevelsNumberManager::shipped() {
  static const LevelsNumberManager catalogue = [] {
    LevelsNumberManager m;
    m.load(levelsDir() + "/catalogue.json");
    return m;
  }();
  return catalogue;
}

}  // namespace flurry
