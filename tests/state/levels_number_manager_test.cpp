/*
 * Checks how a level catalogue is parsed, looked up, refused and replaced by the built-in list. A
 * level index is first turned into a scene offset through levels, and that offset then gives both
 * the build index and the time. Small catalogues are written inline, while the fallback and
 * coverage tests work from the shipped files. The log is kept quiet because many cases provoke
 * errors on purpose.
 */
#include "state/levels_number_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log.h"

using namespace flurry;

namespace {

struct Catalogue : ::testing::Test {
  void SetUp() override { Log::setQuiet(true); }
  void TearDown() override { Log::setQuiet(false); }
  // Wraps the given arrays in an otherwise valid catalogue of three scenes, so a case can spoil
  // one field at a time. The text is pasted in unchecked, which lets a case pass a fraction or a
  // string where a whole number belongs.
  static std::string doc(const std::string& levels, const std::string& times = "[40, 50, 60]") {
    return R"({"scenes": ["a.json", "b.json", "c.json"], "levels": )" + levels + R"(, "levelsTime": )" + times +
           R"(, "tutorial": "t.json", "boss": ["x.json"], "hurdles": ["h.json"]})";
  }
};

TEST_F(Catalogue, LevelIndexMapsThroughItsSceneOffsetToBuildIndexAndTime) {
  LevelsNumberManager m;
  // Level 1 has offset 2, so its build index is 3 + 2 = 5 and its time is the third entry, 60.
  // Levels 0 and 3 share offset 0 and therefore the same scene.
  ASSERT_TRUE(m.parse(doc("[0, 2, 1, 0]"), "catalogue.json"));
  EXPECT_EQ(m.buildIndexOf(0), 3) << "offset 0 is the first level scene, after the three others";
  EXPECT_EQ(m.buildIndexOf(1), 5);
  EXPECT_EQ(m.buildIndexOf(3), 3);
  // Times are read by scene offset, not by level index.
  EXPECT_EQ(m.timeOf(1), 60.0f);
  EXPECT_EQ(m.timeOf(2), 50.0f);
  EXPECT_EQ(m.sceneCount(), 3);
  // An index outside the list yields -1 as build index or 0 seconds as time, and each such lookup
  // logs one error.
  const int before = Log::errorCount();
  EXPECT_EQ(m.buildIndexOf(4), -1);
  EXPECT_EQ(m.timeOf(-1), 0.0f);
  EXPECT_EQ(Log::errorCount(), before + 2);
}

TEST_F(Catalogue, BadCataloguesAreRefusedWithOneLineAndLeaveItEmpty) {
  struct Case {
    std::string text;
    const char* field;
  };
  // Each text is paired with the field its error must name: an index such as levels[1] when one
  // entry is wrong, the bare name when the whole list is. With three scenes the offsets run from 0
  // to 2, so 3 is refused, and levelsTime needs exactly three positive entries.
  const std::vector<Case> cases = {
      {"not json", "(document)"},
      {doc("[0, 3]"), "levels[1]"},
      {doc("[0, -1]"), "levels[1]"},
      {doc("[]"), "levels"},
      {doc("[0, 1.5]"), "levels[1]"},
      {doc("[0]", "[40, 50]"), "levelsTime"},
      {doc("[0]", "[40, \"50\", 60]"), "levelsTime[1]"},
      {doc("[0]", "[40, 0, 60]"), "levelsTime[1]"},
      {R"({"scenes": [], "levels": [0], "levelsTime": []})", "scenes"},
      {R"({"scenes": ["a.json"], "levels": [0], "levelsTime": [40], "boss": ["x.json"], "hurdles": ["h.json"]})", "tutorial"},
      // Names stay inside the levels folder.
      {R"({"scenes": ["../../etc/passwd"], "levels": [0], "levelsTime": [40]})", "scenes[0]"},
      {R"({"scenes": ["/dev/zero"], "levels": [0], "levelsTime": [40]})", "scenes[0]"},
      {R"({"scenes": ["a.json"], "levels": [0], "levelsTime": [40], "tutorial": "..", "boss": ["x.json"], "hurdles": ["h.json"]})", "tutorial"},
      {R"({"scenes": ["a.json"], "levels": [0], "levelsTime": [40], "tutorial": "t.json", "boss": ["sub/x.json"], "hurdles": ["h.json"]})", "boss[0]"},
      {R"({"scenes": ["a.json"], "levels": [0], "levelsTime": [40], "tutorial": "t.json", "boss": [], "hurdles": ["h.json"]})", "boss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LevelsNumberManager m;
    // A leftover level is planted so that the last check proves a failed parse clears the object
    // rather than leaving old data in it.
    m.levels = {7};
    const int before = Log::errorCount();
    EXPECT_FALSE(m.parse(c.text, "catalogue.json"));
    EXPECT_EQ(Log::errorCount(), before + 1);
    const std::string line = Log::last(LogLevel::Error);
    // The closing colon keeps the match exact: an error about levels[1] would not satisfy a case
    // that expects levels.
    EXPECT_NE(line.find("catalogue.json: " + std::string(c.field) + ": "), std::string::npos) << line;
    EXPECT_TRUE(m.levels.empty() && m.levelFiles.empty());
  }
}

// What a refused catalogue falls back on: the shipped list, less the files that do not validate.
TEST_F(Catalogue, TheBuiltInListKeepsTheShippedFilesThatValidate) {
  // mkdtemp() writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/flurry-builtin-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  for (const auto& e : std::filesystem::directory_iterator(LevelsNumberManager::levelsDir()))
    std::filesystem::copy_file(e.path(), dir / e.path().filename());
  // One file is present but invalid and one is missing; both must end up in the refused list.
  std::ofstream(dir / "level_02.json") << "{}";
  std::filesystem::remove(dir / "hurdles_6.json");
  std::vector<std::string> refused;
  const int before = Log::errorCount();
  const LevelsNumberManager m = LevelsNumberManager::builtIn(dir.string(), refused);
  EXPECT_EQ(Log::errorCount(), before) << "the caller says it in one line";
  EXPECT_EQ(refused, (std::vector<std::string>{"level_02.json", "hurdles_6.json"}));
  const LevelsNumberManager& shipped = LevelsNumberManager::shipped();
  // Dropping level_02.json moves level_03.json up to offset 1, where it brings along the time it
  // had at offset 2. The level list is renumbered without a gap, so no level points past the
  // remaining scenes.
  ASSERT_EQ(m.sceneCount(), shipped.sceneCount() - 1);
  EXPECT_EQ(m.levelFiles[1], "level_03.json");
  EXPECT_EQ(m.timeOf(1), shipped.timeOf(2)) << "each file keeps its own time";
  EXPECT_EQ(m.levels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(m.bossFiles, shipped.bossFiles);
  EXPECT_EQ(m.hurdlesFiles.size(), shipped.hurdlesFiles.size() - 1);
  EXPECT_EQ(m.tutorialFile, shipped.tutorialFile);
  std::filesystem::remove_all(dir);
}

TEST_F(Catalogue, TheShippedCatalogueCoversEveryMainLevelScene) {
  const LevelsNumberManager& m = LevelsNumberManager::shipped();
  ASSERT_GE(m.sceneCount(), 10);
  EXPECT_EQ(int(m.levelsTime.size()), m.sceneCount());
  std::vector<bool> used(size_t(m.sceneCount()), false);
  // Several levels may share an offset, so a flag per scene is enough. Indexing relies on the
  // parser having refused offsets outside the scene list.
  for (int offset : m.levels) used[size_t(offset)] = true;
  for (int i = 0; i < m.sceneCount(); ++i) EXPECT_TRUE(used[size_t(i)]) << "scene offset " << i << " is never played";
  for (float t : m.levelsTime) EXPECT_EQ(t, float(int(t))) << "whole seconds";
}

}  // namespace
