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

#include <nlohmann/json.hpp>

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
    auto r = runFlurry("--headless --autoplay pilot --level 1 --seed 1 --levels '" + l.string() + "' " + dataDir(), false, kHang);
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

TEST_F(BadInput, BadOptionValuesAreRefusedWithOneLine) {
  struct Case {
    std::string args;
    int code;
    const char* says;
  } cases[] = {
      {"--run-seconds nan", 2, "--run-seconds takes a number of seconds from 0 to 1000000, not 'nan'"},
      {"--run-seconds inf", 2, "not 'inf'"},
      {"--run-seconds 1e300", 2, "not '1e300'"},
      {"--run-seconds -1", 2, "not '-1'"},
      {"--data-dir ''", 2, "--data-dir takes a folder name that is not empty"},
      {"--seed ' 12'", 2, "--seed takes a whole number from 0 to 18446744073709551615, not ' 12'"},
      {"--seed 18446744073709551616", 2, "not '18446744073709551616'"},
      {"--seed -1", 2, "not '-1'"},
      {"--seed 12x", 2, "not '12x'"},
      {"--size 640x480junk", 2, "--size takes WIDTHxHEIGHT from 64x64 to 8192x8192, e.g. 540x960, not '640x480junk'"},
      {"--size ' 640x480'", 2, "not ' 640x480'"},
      {"--size 640x", 2, "not '640x'"},
      {"--levels /no/such/folder", 2, "--levels takes a folder of level files, and '/no/such/folder' is not one"},
      {"--script /tmp", 1, "cannot read the script /tmp (a folder, not a file)"},
      {"--script /no/such/script", 1, "cannot read the script /no/such/script (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = runFlurry("--headless " + c.args + " " + dataDir(), true, kHang);
    EXPECT_EQ(r.exitCode, c.code) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), c.code == 2 ? 2 : 1) << "one line (and the usage)" << r.out;
  }
}

// Every seed up to 2^64 - 1 is a seed of its own; the top ones no longer fold into one.
TEST_F(BadInput, EverySixtyFourBitSeedIsItsOwnSeed) {
  std::vector<std::string> hashes;
  for (const char* seed : {"9223372036854775807", "9223372036854775808", "9223372036854775809", "18446744073709551615"}) {
    auto r = runFlurry(std::string("--headless --run-seconds 2 --scene TestYard --seed ") + seed + " " + dataDir(), false, kHang);
    ASSERT_EQ(r.exitCode, 0) << seed << ": " << r.out;
    hashes.push_back(jsonField(lastLine(r.out), "hash"));
  }
  std::sort(hashes.begin(), hashes.end());
  EXPECT_EQ(std::unique(hashes.begin(), hashes.end()), hashes.end()) << "two seeds gave one run";
}

// Names in a script are whatever the author typed; every line printed stays one JSON object.
TEST_F(BadInput, EveryPrintedLineIsJsonWhateverTheNamesHold) {
  const std::string odd = "a\"b\\c\tend";
  write(dir / "odd.script", "press " + odd + "\nshot " + odd + ".png\nquit\n");
  auto r = runFlurry("--headless --script '" + (dir / "odd.script").string() + "' " + dataDir(), false, kHang);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  std::istringstream in(r.out);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    lines.push_back(j);
  }
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0]["press"], odd);
  EXPECT_EQ(lines[0]["why"], "not found");
  EXPECT_EQ(lines[1]["shot"], odd + ".png");
  EXPECT_EQ(lines[2]["frames"], 0);
}

// A file-size limit below what the store needs: the save is lost (one line says so) and the game
// plays on in memory, as on a full disk. The log file is past the limit already, so its writes
// fail too, which is said once on stderr.
TEST_F(BadInput, AFileSizeLimitCostsTheSavesNotTheGame) {
  write(dir / "data" / "flurry.log", std::string(64 * 1024, '.') + "\n");
  auto r = runFlurry("--headless --autoplay pilot --level 0 --seed 1 " + dataDir(), true, "ulimit -f 32;");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(jsonField(lastLine(r.out), "result"), "won") << r.out;
  EXPECT_NE(r.out.find("running on an in-memory store"), std::string::npos) << r.out;
  size_t notices = 0;
  for (size_t at = 0; (at = r.out.find("writing to the log file failed", at)) != std::string::npos; ++at) ++notices;
  EXPECT_EQ(notices, 1u) << r.out;
}

// Special files where the game keeps its own: each is passed by with one line, never waited on.
TEST_F(BadInput, FifosInTheDataFolderAreRefusedNotWaitedOn) {
  struct Case {
    const char* file;
    const char* says;
  } cases[] = {
      {"analytics.jsonl", "Analytics: cannot open"},
      {"ads.json", "the ad settings file"},
      {"flurry.log", "cannot write the log file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    ASSERT_EQ(mkfifo((dir / "data" / c.file).c_str(), 0644), 0);
    auto r = runFlurry("--headless --run-seconds 3 " + dataDir(), true, "timeout -s KILL 60");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("not a regular file"), std::string::npos) << r.out;
    EXPECT_EQ(jsonField(lastLine(r.out), "frames"), "180") << r.out;
  }
}
