#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/prefs.h"
#include "run_binary.h"

namespace fs = std::filesystem;
using flurry::test::jsonField;
using flurry::test::runFlurry;

namespace {
struct RunnerTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("flurry-runner-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dataDir() const { return "--data-dir '" + dir.string() + "'"; }
};
}  // namespace

TEST_F(RunnerTest, RunSecondsPrintsSummaryAndSameSeedGivesSameHash) {
  auto a = runFlurry("--headless --run-seconds 5 --seed 42 --scene TestYard " + dataDir());
  ASSERT_EQ(a.exitCode, 0) << a.out;
  EXPECT_EQ(jsonField(a.out, "frames"), "300");
  EXPECT_EQ(jsonField(a.out, "sim_seconds"), "5.000");
  EXPECT_FALSE(jsonField(a.out, "scene").empty());
  EXPECT_EQ(jsonField(a.out, "hash").size(), 16u);
  EXPECT_TRUE(fs::exists(dir / "prefs.sqlite")) << "the data folder is made and holds the store";
  auto b = runFlurry("--headless --run-seconds 5 --seed 42 --scene TestYard " + dataDir());
  EXPECT_EQ(jsonField(a.out, "hash"), jsonField(b.out, "hash"));
  auto c = runFlurry("--headless --run-seconds 5 --seed 43 --scene TestYard " + dataDir());
  EXPECT_NE(jsonField(a.out, "hash"), jsonField(c.out, "hash")) << "the seed reaches the world";
}

TEST_F(RunnerTest, GarbageOverTheStoreIsMovedAsideAndTheGameRuns) {
  fs::create_directories(dir);
  {
    std::ofstream f(dir / "prefs.sqlite", std::ios::binary);
    for (int i = 0; i < 4096; ++i) f.put(char((i * 7919) & 0xff));
  }
  auto r = runFlurry("--headless --run-seconds 1 " + dataDir(), /*withStderr=*/true);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("moved it to"), std::string::npos) << r.out;
  int corrupt = 0;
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
  flurry::PlayerPrefs::close();
  auto r = runFlurry("--prefs dump " + dataDir());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "{\"key\":\"PlayerEarning\",\"type\":\"int\",\"value\":500}\n"
            "{\"key\":\"Previous Level\",\"type\":\"string\",\"value\":\"Gold Level\"}\n"
            "{\"key\":\"carFillAmount\",\"type\":\"float\",\"value\":0.5}\n");
}

TEST(Runner, BadCommandLinesExitTwoWithOneClearLine) {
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
  };
  for (const Case& c : cases) {
    auto r = runFlurry(c.args, /*withStderr=*/true, c.env);
    EXPECT_EQ(r.exitCode, 2) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
  }
  auto help = runFlurry("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--data-dir"), std::string::npos);
}
