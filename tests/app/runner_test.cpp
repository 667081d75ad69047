/*
 * Launches the built game as a separate process and checks what it prints, its exit code and what
 * it leaves in its store. The fixture tests hand their launches one folder through dataDir(), so
 * entries written by one launch are what the next one reads. Some tests fill that same store from
 * inside the test process through PlayerPrefs, and close it before the binary is launched again.
 * Output is compared as text: a run's summary through jsonField, a dump either whole or line by
 * line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/prefs.h"
#include "run_binary.h"
#include "state/my_player_prefs.h"

namespace fs = std::filesystem;
using flurry::test::jsonField;
using flurry::test::runFlurry;

namespace {
// The process id and test name keep tests running side by side out of each other's folder.
struct RunnerTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("flurry-runner-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a folder left by an earlier aborted run could carry old entries
    // into this test. The folder is only cleared here, not made: a test that writes files into it
    // before any launch creates it first.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dataDir() const { return "--data-dir '" + dir.string() + "'"; }
};

// One shell word holding `s` exactly, quotes and all.
std::string quoted(const std::string& s) {
  // Nothing is special to the shell inside single quotes except the quote itself, so each one
  // closes the word, adds an escaped quote and reopens: it's becomes 'it'\''s'.
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// All three are quoted so that an empty key or value still reaches the binary as an argument
// instead of vanishing from the command line.
std::string prefsSet(const std::string& key, const std::string& type, const std::string& value) {
  return "--prefs set " + quoted(key) + " " + quoted(type) + " " + quoted(value);
}

// Counts line ends, so a last line without one is not counted.
size_t lineCount(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }
}  // namespace

TEST_F(RunnerTest, RunSecondsPrintsSummaryAndSameSeedGivesSameHash) {
  auto a = runFlurry("--headless --run-seconds 5 --seed 42 --scene TestYard " + dataDir());
  ASSERT_EQ(a.exitCode, 0) << a.out;
  // 5 s at 60 frames a second make 300 frames.
  EXPECT_EQ(jsonField(a.out, "frames"), "300");
  EXPECT_EQ(jsonField(a.out, "sim_seconds"), "5.000");
  EXPECT_FALSE(jsonField(a.out, "scene").empty());
  EXPECT_EQ(jsonField(a.out, "hash").size(), 16u);
  EXPECT_TRUE(fs::exists(dir / "prefs.sqlite")) << "the data folder is made and holds the store";
  // The second launch finds the store the first one left, so equal hashes also show that nothing
  // saved there changed the run.
  auto b = runFlurry("--headless --run-seconds 5 --seed 42 --scene TestYard " + dataDir());
  EXPECT_EQ(jsonField(a.out, "hash"), jsonField(b.out, "hash"));
  auto c = runFlurry("--headless --run-seconds 5 --seed 43 --scene TestYard " + dataDir());
  EXPECT_NE(jsonField(a.out, "hash"), jsonField(c.out, "hash")) << "the seed reaches the world";
}

TEST_F(RunnerTest, GarbageOverTheStoreIsMovedAsideAndTheGameRuns) {
  fs::create_directories(dir);
  {
    // The inner block closes the stream, so the bytes are on disk before the binary opens the
    // file.
    std::ofstream f(dir / "prefs.sqlite", std::ios::binary);
    // The bytes start 0, 239, 222, so the file cannot pass for a SQLite database, whose header
    // begins with readable text.
    for (int i = 0; i < 4096; ++i) f.put(char((i * 7919) & 0xff));
  }
  auto r = runFlurry("--headless --run-seconds 1 " + dataDir(), /*withStderr=*/true);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("moved it to"), std::string::npos) << r.out;
  int corrupt = 0;
  // rfind with position 0 matches only at the start of the name, which makes it a prefix test.
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) ++corrupt;
  EXPECT_EQ(corrupt, 1);
  EXPECT_NE(r.out.find("\"hash\""), std::string::npos);
}

TEST_F(RunnerTest, PrefsDumpPrintsOneJsonLinePerEntry) {
  // An empty store dumps nothing and still succeeds.
  auto empty = runFlurry("--prefs dump " + dataDir());
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_EQ(empty.out, "");
  ASSERT_TRUE(flurry::PlayerPrefs::open((dir / "prefs.sqlite").string()));
  flurry::PlayerPrefs::SetInt("PlayerEarning", 500);
  flurry::PlayerPrefs::SetFloat("carFillAmount", 0.5f);
  flurry::PlayerPrefs::SetString("Previous Level", "Gold Level");
  // Closed before the next launch, so this process no longer holds the store while the binary
  // reads it.
  flurry::PlayerPrefs::close();
  auto r = runFlurry("--prefs dump " + dataDir());
  EXPECT_EQ(r.exitCode, 0);
  // Byte order puts capitals before small letters, so carFillAmount comes last although it was
  // written second.
  EXPECT_EQ(r.out,
            "{\"key\":\"PlayerEarning\",\"type\":\"int\",\"value\":500}\n"
            "{\"key\":\"Previous Level\",\"type\":\"string\",\"value\":\"Gold Level\"}\n"
            "{\"key\":\"carFillAmount\",\"type\":\"float\",\"value\":0.5}\n");
}

TEST_F(RunnerTest, PrefsSetRoundTripsThroughDumpForEachType) {
  struct Case {
    const char* key;
    const char* type;
    const char* value;
    const char* dumped;  // the value as the dump prints it
  } cases[] = {
      {"PlayerEarning", "int", "500", "500"},
      {"ownPlayer3", "int", "-2147483648", "-2147483648"},
      {"selectedLevelId", "int", "+7", "7"},
      {"aNewInt", "int", "-5", "-5"},  // looks like an option, still the value
      {"carFillAmount", "float", "0.1", "0.1"},
      {"MasterVolume", "float", "-2.5e-1", "-0.25"},
      {"aNewFloat", "float", "3", "3"},
      {"Previous Level", "string", "Gold Level", "\"Gold Level\""},
      {"FirstTime", "string", "", "\"\""},
      {"aNewString", "string", "  it's \"x\" \\ ", "\"  it's \\\"x\\\" \\\\ \""},
  };
  // All cases go into one store, so the final dump also shows that no set disturbed an earlier
  // entry. Keys must stay distinct here: a repeated one would be expected twice but stored once.
  for (const Case& c : cases) {
    // No display: a scripted setup runs anywhere.
    auto r = runFlurry(prefsSet(c.key, c.type, c.value) + " " + dataDir(), false, "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.exitCode, 0) << c.key;
    EXPECT_EQ(r.out, "") << c.key;
  }
  // The dump lists keys in byte order.
  std::vector<std::string> lines;
  for (const Case& c : cases)
    lines.push_back(std::string("{\"key\":\"") + c.key + "\",\"type\":\"" + c.type + "\",\"value\":" + c.dumped + "}\n");
  // Sorting whole lines gives key order because the text before the key is the same in each and no
  // key here begins another.
  std::sort(lines.begin(), lines.end());
  std::string want;
  for (const std::string& l : lines) want += l;
  EXPECT_EQ(runFlurry("--prefs dump " + dataDir()).out, want);
}

TEST_F(RunnerTest, PrefsSetRefusesAWrongTypeOrValueWithOneLineAndStoresNothing) {
  fs::create_directories(dir);
  ASSERT_TRUE(flurry::PlayerPrefs::open((dir / "prefs.sqlite").string()));
  flurry::PlayerPrefs::SetInt("PlayerEarning", 500);
  flurry::PlayerPrefs::SetFloat("carFillAmount", 0.5f);
  flurry::PlayerPrefs::close();
  const std::string before = runFlurry("--prefs dump " + dataDir()).out;
  ASSERT_EQ(lineCount(before), 2u) << before;
  // The first two rows clash with entries already stored; the next two name keys not in the store,
  // so their type has to be known without an entry. Among the values, 2147483648 is one past the
  // largest int and 1e39 is beyond the largest float, about 3.4e38.
  struct Case {
    const char* key;
    const char* type;
    const char* value;
    const char* says;
  } cases[] = {
      {"PlayerEarning", "string", "9", "flurry: PlayerEarning is an int, not a string"},
      {"carFillAmount", "int", "1", "flurry: carFillAmount is a float, not an int"},
      {"ownLevel12", "float", "1", "flurry: ownLevel12 is an int, not a float"},
      {"Previous Level", "int", "1", "flurry: Previous Level is a string, not an int"},
      {"PlayerEarning", "bool", "1", "int, float or string"},
      {"", "int", "1", "KEY that is not empty"},
      {"PlayerEarning", "int", "12abc", "'12abc' is not an int"},
      {"PlayerEarning", "int", "1.5", "is not an int"},
      {"PlayerEarning", "int", "2147483648", "is not an int"},
      {"PlayerEarning", "int", " 7", "is not an int"},
      {"PlayerEarning", "int", "", "is not an int"},
      {"PlayerEarning", "int", "0x10", "is not an int"},
      {"carFillAmount", "float", "nan", "is not a float"},
      {"carFillAmount", "float", "-inf", "is not a float"},
      {"carFillAmount", "float", "1e39", "is not a float"},
      {"carFillAmount", "float", "0.5 ", "is not a float"},
      {"carFillAmount", "float", "", "is not a float"},
  };
  for (const Case& c : cases) {
    auto r = runFlurry(prefsSet(c.key, c.type, c.value) + " " + dataDir(), /*withStderr=*/true);
    EXPECT_EQ(r.exitCode, 2) << c.key << " " << c.type << " '" << c.value << "': " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // With stderr joined in, this covers both streams: the refusal is all that is printed.
    EXPECT_EQ(lineCount(r.out), 1u) << r.out;
  }
  EXPECT_EQ(runFlurry("--prefs dump " + dataDir()).out, before);
}

// The table of stored types must say what the game really writes, and a stored entry is where
// a run starts from.
TEST_F(RunnerTest, ARaceStartsFromASetEntryAndWritesEveryKnownKeyAsItsType) {
  ASSERT_EQ(runFlurry(prefsSet("PlayerEarning", "int", "12345") + " " + dataDir()).exitCode, 0);
  auto race = runFlurry("--headless --walk-to-finish --mode tutorial --seed 7 " + dataDir());
  ASSERT_EQ(jsonField(race.out, "result"), "won") << race.out;
  // The stored 12345 must be the starting balance and the win must add at least 1000, so 13345 or
  // more.
  EXPECT_GE(std::stoi(jsonField(race.out, "coins")), 12345 + 1000) << race.out;
  auto dump = runFlurry("--prefs dump " + dataDir());
  std::istringstream lines(dump.out);
  int known = 0;
  for (std::string line; std::getline(lines, line);) {
    // Keys the table has no type for are skipped, not failed.
    auto type = flurry::MyPlayerPrefs::storedType(jsonField(line, "key"));
    if (!type) continue;
    ++known;
    using T = flurry::PrefEntry::Type;
    EXPECT_EQ(jsonField(line, "type"), *type == T::Int ? "int" : *type == T::Float ? "float" : "string") << line;
  }
  // Without a minimum, a dump with no known keys would pass the loop unchecked.
  EXPECT_GE(known, 4) << dump.out;
}

TEST(Runner, BadCommandLinesExitTwoWithOneClearLine) {
  // env is put in front of the binary's name, so the display case runs it with both variables
  // removed.
  struct Case {
    const char* args;
    const char* env;
    const char* says;
  } cases[] = {
      {"--bogus", "", "usage: flurry"},
      {"--seed banana --headless", "", "--seed"},
      {"--run-seconds", "", "needs a value"},
      {"--run-seconds 1", "env -u DISPLAY -u WAYLAND_DISPLAY", "set DISPLAY"},
      {"--headless --bench nosuch", "", "no benchmark named"},
      {"--prefs set PlayerEarning int", "", "usage: flurry"},
      {"--prefs frob", "", "--prefs takes: dump, or set"},
  };
  for (const Case& c : cases) {
    auto r = runFlurry(c.args, /*withStderr=*/true, c.env);
    EXPECT_EQ(r.exitCode, 2) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
  }
  // stderr is dropped here, so the help text has to arrive on stdout.
  auto help = runFlurry("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--data-dir"), std::string::npos);
}
