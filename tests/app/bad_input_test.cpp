// The real binary fed bad input: a broken levels folder, out-of-range layouts, bad option values,
// special files in the data folder. Every case ends (each run sits under `timeout`, so a hang
// fails instead of stalling the suite) with one clear line and a safe default.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.h"

namespace fs = std::filesystem;
using flurry::test::jsonField;
using flurry::test::runFlurry;

namespace {
// Longer than any run below takes under the sanitizers; a run that reaches it has hung.
constexpr const char* kHang = "timeout -s KILL 240";

struct BadInput : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("flurry-bad-input-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dataDir() const { return "--data-dir '" + (dir / "data").string() + "'"; }
  // A copy of the shipped levels folder to break.
  fs::path levels() {
    const fs::path l = dir / "levels";
    fs::create_directories(l);
    for (const auto& e : fs::directory_iterator(FLURRY_SOURCE_DIR "/assets/levels"))
      if (e.path().extension() == ".json") fs::copy_file(e.path(), l / e.path().filename(), fs::copy_options::overwrite_existing);
    return l;
  }
  std::vector<std::string> logErrors() const {
    std::ifstream in(dir / "data" / "flurry.log");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("[error]", 0) == 0) out.push_back(line);
    return out;
  }
};

void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string lastLine(const std::string& out) {
  std::istringstream in(out);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

std::string catalogue(const std::string& levels, const std::string& times, const std::string& tail) {
  return R"({"scenes": ["level_01.json", "level_02.json"], "levels": )" + levels + R"(, "levelsTime": )" + times +
         R"(, "tutorial": "tutorial.json")" + tail + "}";
}
const std::string kModes = R"(, "boss": ["boss_1.json"], "hurdles": ["hurdles_1.json"])";
}  // namespace

// A refused catalogue still leaves a game: the built-in list of the files that validate.
TEST_F(BadInput, ARefusedCataloguePlaysTheBuiltInLevelsAndEveryRaceEnds) {
  struct Case {
    const char* name;
    std::string text;
    const char* says;  // in the one catalogue line
  } cases[] = {
      {"empty", "", "(document)"},
      {"malformed", "{\"scenes\": [", "(document)"},
      {"levels out of range", catalogue("[0, 2]", "[40, 50]", kModes), "levels[1]"},
      {"bad levelsTime", catalogue("[0, 1]", "[40, -5]", kModes), "levelsTime[1]"},
      {"empty boss list", catalogue("[0, 1]", "[40, 50]", R"(, "boss": [], "hurdles": ["hurdles_1.json"])"), "boss"},
      {"empty hurdles list", catalogue("[0, 1]", "[40, 50]", R"(, "boss": ["boss_1.json"], "hurdles": [])"), "hurdles"},
      {"no tutorial", R"({"scenes": ["level_01.json"], "levels": [0], "levelsTime": [40])" + kModes + "}", "tutorial"},
      {"a name outside the folder", R"({"scenes": ["../../etc/passwd"], "levels": [0], "levelsTime": [40], "tutorial": "tutorial.json")" + kModes + "}",
       "scenes[0]: not a plain file name"},
      {"a device", R"({"scenes": ["/dev/zero"], "levels": [0], "levelsTime": [40], "tutorial": "tutorial.json")" + kModes + "}",
       "scenes[0]: not a plain file name"},
  };
  const fs::path l = levels();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(l / "catalogue.json", c.text);
    fs::remove(dir / "data" / "flurry.log");
    auto r = runFlurry("--headless --autoplay pilot --level 1 --seed 3 --levels '" + l.string() + "' " + dataDir(), false, kHang);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(jsonField(lastLine(r.out), "result"), "won") << r.out;
    EXPECT_EQ(jsonField(lastLine(r.out), "level"), "1");
    const auto errors = logErrors();
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
    EXPECT_NE(errors[0].find("level catalogue: refused catalogue.json: " + std::string(c.says)), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("built-in list"), std::string::npos) << errors[0];
  }
  // A soak on a refused catalogue ends too, and the built-in list leaves out a file that does not
  // validate.
  write(l / "catalogue.json", "");
  write(l / "level_03.json", "{}");
  fs::remove(dir / "data" / "flurry.log");
  auto soak = runFlurry("--headless --soak 3 --seed 5 --levels '" + l.string() + "' " + dataDir(), false, kHang);
  ASSERT_EQ(soak.exitCode, 0) << soak.out;
  EXPECT_EQ(jsonField(lastLine(soak.out), "races"), "3");
  EXPECT_EQ(jsonField(lastLine(soak.out), "timeout"), "0");
  const auto errors = logErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("(9 main, 2 Boss, 6 Hurdles; left out: level_03.json)"), std::string::npos) << errors[0];
}

TEST_F(BadInput, AFolderWithNoPlayableLevelExitsOneWithOneLine) {
  const fs::path empty = dir / "empty";
  fs::create_directories(empty);
  for (const char* run : {"--autoplay pilot", "--soak 2", "--run-seconds 1"}) {
    SCOPED_TRACE(run);
    auto r = runFlurry(std::string("--headless ") + run + " --levels '" + empty.string() + "' " + dataDir(), true, kHang);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("flurry: no playable level in " + empty.string()), std::string::npos) << r.out;
  }
}

// The edited copy is what plays: a designer's change shows in the race.
TEST_F(BadInput, LevelsFolderIsReadInsteadOfTheInstalledOne) {
  const fs::path l = levels();
  write(l / "catalogue.json", R"({"scenes": ["level_01.json"], "levels": [0], "levelsTime": [33], "tutorial": "tutorial.json")" + kModes + "}");
  auto r = runFlurry("--headless --autoplay idle --level 0 --seed 1 --levels '" + l.string() + "' " + dataDir(), false, kHang);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(jsonField(lastLine(r.out), "limit_seconds"), "33") << r.out;
  EXPECT_TRUE(logErrors().empty());
}

TEST_F(BadInput, LayoutsOutsideTheListAreCommandLineErrors) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--mode hurdles --layout 6", "--layout 6: the Hurdles layouts are 0..5"},
      {"--mode boss --layout 7", "--layout 7: the Boss layouts are 0..1"},
      {"--mode boss --layout 2", "--layout 2: the Boss layouts are 0..1"},
  };
  for (const Case& c : cases) {
    auto r = runFlurry(std::string("--headless --autoplay pilot ") + c.args + " " + dataDir(), true, kHang);
    EXPECT_EQ(r.exitCode, 2) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
  }
  auto last = runFlurry("--headless --autoplay pilot --mode hurdles --layout 5 --seed 2 " + dataDir(), false, kHang);
  EXPECT_EQ(last.exitCode, 0);
  EXPECT_EQ(jsonField(lastLine(last.out), "layout"), "5") << last.out;
}
