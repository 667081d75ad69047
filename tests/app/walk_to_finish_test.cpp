// Every authored layout can be completed by the player alone: a fixed route sweeps the snow,
// fills the own ramps, climbs, rides and crosses to the finish within the level's time, and the
// win pays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_binary.h"

using namespace flurry::test;
namespace fs = std::filesystem;

namespace {

struct WalkToFinish : ::testing::TestWithParam<std::string> {};

// Passes the argument string through nameOfArgs, because gtest accepts only letters, digits and
// underscores in a case name and the raw arguments hold spaces and dashes.
std::string runName(const ::testing::TestParamInfo<std::string>& info) { return nameOfArgs(info.param); }

}  // namespace

// The parameter goes on the command line unquoted, so one string can carry several arguments, as
// "--mode tutorial" does.
TEST_P(WalkToFinish, WinsTheLayout) {
  std::string pattern = (fs::temp_directory_path() / "flurry-walk-XXXXXX").string();
  // mkdtemp fills in the X's in place, so from here on pattern holds the real directory's path.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  auto r = runFlurry("--headless --walk-to-finish --seed 7 --data-dir '" + pattern + "' " + GetParam());
  // Removed ahead of the checks, since a failing ASSERT returns at once and would leave the
  // directory behind.
  fs::remove_all(pattern);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(jsonField(r.out, "result"), "won") << r.out;
  // A missing coins field counts as 0 and fails the comparison; std::stoi would throw on an empty
  // string.
  EXPECT_GE(std::stoi(jsonField(r.out, "coins").empty() ? "0" : jsonField(r.out, "coins")), 1000) << r.out;
}

INSTANTIATE_TEST_SUITE_P(MainLevels, WalkToFinish, ::testing::ValuesIn(kMainLevelRaces), runName);
INSTANTIATE_TEST_SUITE_P(Tutorial, WalkToFinish, ::testing::Values("--mode tutorial"), runName);
INSTANTIATE_TEST_SUITE_P(Modes, WalkToFinish, ::testing::ValuesIn(kBossAndHurdlesRaces), runName);

TEST(LevelOption, StoresTheReturningPlayersProgressBeforeTheRaceOpens) {
  std::string pattern = (fs::temp_directory_path() / "flurry-level-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = "--data-dir '" + pattern + "'";
  // The second run shares only the data directory with this one, so what it dumps was really
  // written to disk.
  auto run = runFlurry("--headless --run-seconds 3 --level 4 " + dir);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  auto dump = runFlurry("--prefs dump " + dir);
  fs::remove_all(pattern);
  EXPECT_NE(dump.out.find("\"key\":\"Tutorial\",\"type\":\"int\",\"value\":1"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("\"key\":\"selectedLevelId\",\"type\":\"int\",\"value\":4"), std::string::npos) << dump.out;
  EXPECT_EQ(jsonField(run.out, "scene"), "GamePlay");
}
