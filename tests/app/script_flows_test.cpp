// End-to-end runs of the main loop by the scripted player: the tutorial won by the autopilot,
// a race lost while standing, its restart, and the rewarded skip with and without a video.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "run_binary.h"

using namespace flurry::test;
namespace fs = std::filesystem;

namespace {

struct ScriptRun : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "flurry-script-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  // Runs `steps` as a script with `args`; returns what it printed.
  std::string run(const std::string& steps, const std::string& args = "") {
    const fs::path file = dir / "steps.txt";
    std::ofstream(file) << steps;
    auto r = runFlurry("--headless --seed 3 --script '" + file.string() + "' --data-dir '" + dir.string() + "' " + args);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return r.out;
  }
  std::string stored() { return runFlurry("--prefs dump --data-dir '" + dir.string() + "'").out; }
  bool storedInt(const std::string& key, int value) {
    return stored().find("{\"key\":\"" + key + "\",\"type\":\"int\",\"value\":" + std::to_string(value) + "}") != std::string::npos;
  }
  std::string events() {
    std::ifstream in(dir / "analytics.jsonl");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace

TEST_F(ScriptRun, ANewPlayerWinsTheTutorialAndGoesOnToLevelOne) {
  std::string out = run("wait 3\npress StartButton\nautoplay pilot\nwait 30\npress NextButton\npress ContinueButton\n"
                        "wait 3\npress StartButton\nquit\n");
  EXPECT_NE(out.find("{\"press\":\"NextButton\",\"ok\":false,\"why\":\"hidden\"}"), std::string::npos)
      << "the tutorial's win shows its own panel, not the win panel\n" << out;
  EXPECT_NE(out.find("{\"press\":\"ContinueButton\",\"ok\":true}"), std::string::npos) << out;
  EXPECT_TRUE(storedInt("PlayerEarning", 1500)) << stored();
  EXPECT_TRUE(storedInt("Tutorial", 1)) << stored();
  EXPECT_TRUE(storedInt("selectedLevelId", 0)) << stored();
  const std::string ev = events();
  EXPECT_NE(ev.find("\"Normal_Mode_Level0_Complete\""), std::string::npos) << ev;
  // Level 1 (index 0) started after the tutorial's start.
  EXPECT_NE(ev.rfind("\"Normal_Mode_Level0_Start\""), ev.find("\"Normal_Mode_Level0_Start\"")) << ev;
}

TEST_F(ScriptRun, ALostRaceRestartsTheSameLevelAndTheRewardedSkipAdvancesIt) {
  std::string out = run("wait 3\npress StartButton\nwait 50\npress RestartButton\nwait 3\npress StartButton\nwait 50\n"
                        "press SkipLevelButton\nwait 40\nquit\n",
                        "--level 0 --ad-fill 1");
  EXPECT_NE(out.find("{\"press\":\"RestartButton\",\"ok\":true}"), std::string::npos) << out;
  EXPECT_NE(out.find("{\"press\":\"SkipLevelButton\",\"ok\":true}"), std::string::npos) << out;
  const std::string ev = events();
  EXPECT_NE(ev.find("\"Normal_Mode_Level0_Failed\""), std::string::npos) << ev;
  EXPECT_NE(ev.rfind("\"Normal_Mode_Level0_Start\""), ev.find("\"Normal_Mode_Level0_Start\"")) << "restarted\n" << ev;
  EXPECT_TRUE(storedInt("selectedLevelId", 1)) << stored();
  EXPECT_TRUE(storedInt("PlayerEarning", 500)) << stored();
}

TEST_F(ScriptRun, WithoutVideosTheSkipGrantsNothing) {
  std::string out = run("wait 3\npress StartButton\nwait 50\npress SkipLevelButton\nwait 20\nquit\n", "--level 0 --ad-fill 0");
  EXPECT_NE(out.find("{\"press\":\"SkipLevelButton\",\"ok\":true}"), std::string::npos) << out;
  EXPECT_TRUE(storedInt("selectedLevelId", 0)) << stored();
  std::ifstream log(dir / "flurry.log");
  std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(text.find("No Video Available!"), std::string::npos) << "the player is told";
}
