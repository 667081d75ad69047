// Races the real binary plays by itself: with the player standing still a rival wins every
// layout well inside its clock, and a short soak of autopiloted races with a slipping thumb ends
// every race, with nobody left stuck.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_binary.h"

using namespace flurry::test;
namespace fs = std::filesystem;

namespace {

struct IdlePlayer : ::testing::TestWithParam<std::string> {};

std::string runName(const ::testing::TestParamInfo<std::string>& info) { return nameOfArgs(info.param); }

RunResult inFreshFolder(const std::string& args, bool withStderr = false) {
  std::string pattern = (fs::temp_directory_path() / "flurry-autoplay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  RunResult r = runFlurry("--headless --data-dir '" + pattern + "' " + args, withStderr);
  fs::remove_all(pattern);
  return r;
}

}  // namespace

TEST_P(IdlePlayer, ARivalWinsWellWithinTheClock) {
  auto r = inFreshFolder("--autoplay idle --seed 1 " + GetParam());
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(jsonField(r.out, "result"), "lost") << r.out;
  EXPECT_NE(jsonField(r.out, "winner"), "PLAYER") << r.out;
  const std::string sim = jsonField(r.out, "sim_seconds"), limit = jsonField(r.out, "limit_seconds");
  ASSERT_FALSE(sim.empty() || limit.empty()) << r.out;
  // The time counted runs on to the lost panel, a few seconds after the finish.
  EXPECT_LT(std::stod(sim), 0.85 * std::stod(limit)) << r.out;
}

INSTANTIATE_TEST_SUITE_P(MainLevels, IdlePlayer, ::testing::ValuesIn(kMainLevelRaces), runName);
INSTANTIATE_TEST_SUITE_P(Modes, IdlePlayer, ::testing::ValuesIn(kBossAndHurdlesRaces), runName);

struct PilotedRace : ::testing::TestWithParam<std::string> {};

// A race played to its end, the win walk included, is no reason for an error line.
TEST_P(PilotedRace, LogsNoErrorLine) {
  auto r = inFreshFolder("--autoplay pilot --seed 1 " + GetParam(), /*withStderr=*/true);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(jsonField(r.out, "result"), "won") << r.out;
  EXPECT_EQ(r.out.find("[flurry error]"), std::string::npos) << r.out.substr(r.out.find("[flurry error]"), 300);
}

INSTANTIATE_TEST_SUITE_P(TutorialAndMainLevels, PilotedRace,
                         ::testing::Values("--mode tutorial", "--level 0", "--level 2", "--level 6"), runName);

// The newcomer's model plays its first race to a win, and a few main levels to a result inside
// their clocks, with no error line on the way.
TEST(NoviceRace, PlaysToAResultWithNoErrorLine) {
  for (const char* args : {"--mode tutorial --seed 1", "--level 0 --seed 2", "--level 4 --seed 3"}) {
    SCOPED_TRACE(args);
    auto r = inFreshFolder(std::string("--autoplay novice ") + args, /*withStderr=*/true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string result = jsonField(r.out, "result");
    EXPECT_TRUE(result == "won" || result == "lost") << r.out;
    if (std::string(args).find("tutorial") != std::string::npos) EXPECT_EQ(result, "won") << r.out;
    EXPECT_EQ(r.out.find("[flurry error]"), std::string::npos) << r.out.substr(r.out.find("[flurry error]"), 300);
  }
}

TEST(Soak, EveryRaceEndsAndNobodyIsLeftStuck) {
  auto r = inFreshFolder("--soak 12 --seed 5");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(jsonField(r.out, "races"), "12") << r.out;
  EXPECT_EQ(jsonField(r.out, "timeout"), "0") << r.out;
  EXPECT_EQ(jsonField(r.out, "stuck"), "0") << r.out;
  EXPECT_EQ(jsonField(r.out, "crashes"), "0") << r.out;
}
