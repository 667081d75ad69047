// `--scene Lobby --autoplay pilot`: the lobby opened directly and played by its autopilot, which
// reports the visit as it leaves for the race scene.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "run_binary.h"

using namespace flurry::test;
namespace fs = std::filesystem;

TEST(LobbyRun, TheAutopilotPaysWhatTheCoinsAllowAndLeaves) {
  std::string pattern = (fs::temp_directory_path() / "flurry-lobby-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = "--data-dir '" + pattern + "'";
  ASSERT_EQ(runFlurry("--prefs set PlayerEarning int 900 " + dir).exitCode, 0);
  RunResult r = runFlurry("--headless --seed 1 --scene Lobby --autoplay pilot " + dir);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(jsonField(r.out, "result"), "left") << r.out;
  // 300 and 500 paid off, 100 into the 800; no race won in this run, so 6 notes on the floor.
  EXPECT_EQ(jsonField(r.out, "paid"), "900") << r.out;
  EXPECT_EQ(jsonField(r.out, "shops_paid"), "2") << r.out;
  EXPECT_EQ(jsonField(r.out, "coins"), std::to_string(100 * std::stoi(jsonField(r.out, "picked_up")))) << r.out;
  EXPECT_EQ(jsonField(r.out, "laid_out"), "6") << r.out;
  const std::string stored = runFlurry("--prefs dump " + dir).out;
  for (const char* entry : {R"({"key":"ShopObject1","type":"int","value":1})", R"({"key":"CashProgress20","type":"int","value":100})"})
    EXPECT_NE(stored.find(entry), std::string::npos) << entry << "\n" << stored;
  fs::remove_all(pattern);
}
