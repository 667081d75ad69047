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
  // The tutorial's way on shows an interstitial, which holds the next race scene while it plays.
  std::string out = run("wait 3\npress StartButton\nautoplay pilot\nwait 30\npress NextButton\npress ContinueButton\n"
                        "wait 10\npress StartButton\nquit\n");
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

TEST_F(ScriptRun, TwoWinsPayForTheLobbysFirstDropPointAndTheNextRaceOpens) {
  // The tutorial's way on shows an interstitial, which holds the next race scene while it plays.
  std::string out = run("wait 3\npress StartButton\nautoplay pilot\nwait 30\npress ContinueButton\nwait 10\n"
                        "press StartButton\nwait 75\npress NoThanksButton\nwait 1\npress LobbyButton\nwait 45\npress StartButton\nquit\n");
  EXPECT_NE(out.find("{\"press\":\"LobbyButton\",\"ok\":true}"), std::string::npos) << out;
  const auto at = out.find("{\"result\":\"left\"");
  ASSERT_NE(at, std::string::npos) << out;
  const std::string left = out.substr(at, out.find('\n', at) - at);
  EXPECT_EQ(jsonField(left, "laid_out"), "10") << left;
  const int paid = std::stoi(jsonField(left, "paid")), picked = std::stoi(jsonField(left, "picked_up"));
  EXPECT_GE(paid, 300) << left;
  EXPECT_GE(std::stoi(jsonField(left, "shops_paid")), 1) << left;
  // 500 to start with and 1000 for each win, less what was paid, plus each customer's note.
  EXPECT_TRUE(storedInt("PlayerEarning", 2500 - paid + 100 * picked)) << stored();
  EXPECT_TRUE(storedInt("ShopObject0", 1)) << stored();
  EXPECT_TRUE(storedInt("CashProgress00", 300)) << stored();
  // The way out led to the race scene, whose start button opened the next race.
  EXPECT_NE(out.rfind("{\"press\":\"StartButton\",\"ok\":true}"), out.find("{\"press\":\"StartButton\",\"ok\":true}")) << out;
  EXPECT_GT(out.rfind("{\"press\":\"StartButton\",\"ok\":true}"), at) << out;
  const std::string ev = events();
  EXPECT_NE(ev.rfind("\"Normal_Mode_Level1_Start\""), std::string::npos) << ev;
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

namespace {

// The Hurdles list as a player uses it: open, scroll to the third level, buy it with exactly its
// price, play it; the race that opens skips the menu and plays that layout. One coin short, the
// purchase opens the not-enough panel and nothing stored changes.
TEST_F(ScriptRun, AHurdlesLevelIsBoughtWithItsPriceAndPlayed) {
  const int price = 500;
  for (int coins : {price, price - 1}) {
    SCOPED_TRACE(coins);
    TearDown();
    SetUp();
    for (const std::string& set : {std::string("selectedLevelId int 2"), std::string("Tutorial int 1"),
                                   "PlayerEarning int " + std::to_string(coins)})
      ASSERT_EQ(runFlurry("--prefs set " + set + " --data-dir '" + dir.string() + "'").exitCode, 0);
    std::string out = run("wait 3\npress HurdlesButton\nwait 3\nscroll HurdlesList 2\nscroll HurdlesList 9\npress BuyLevelButton\n"
                          "wait 1\npress OkButton\npress PlayLevelButton\nwait 4\nautoplay pilot\nwait 150\nquit\n");
    EXPECT_NE(out.find("{\"scroll\":\"HurdlesList\",\"panel\":2,\"ok\":true}"), std::string::npos) << out;
    EXPECT_NE(out.find("{\"scroll\":\"HurdlesList\",\"panel\":9,\"ok\":false,\"why\":\"no such panel\"}"), std::string::npos)
        << out;
    const std::string ev = events();
    if (coins == price) {
      EXPECT_TRUE(storedInt("PlayerEarning", 0) || storedInt("PlayerEarning", 1000)) << stored();
      EXPECT_TRUE(storedInt("Hurdle_Icicle Alley", 1)) << stored();
      EXPECT_TRUE(storedInt("hurdlesLevelId", 2)) << stored();
      EXPECT_NE(ev.find("\"Hurdles_Mode_Level_2_Start\""), std::string::npos) << ev;
      EXPECT_TRUE(ev.find("\"Hurdles_Mode_Level_2_Complete\"") != std::string::npos ||
                  ev.find("\"Hurdles_Mode_Level_2_Failed\"") != std::string::npos)
          << "the race was played to its end\n" << ev;
    } else {
      EXPECT_NE(out.find("{\"press\":\"PlayLevelButton\",\"ok\":false,\"why\":\"hidden\"}"), std::string::npos) << out;
      EXPECT_NE(out.find("{\"press\":\"OkButton\",\"ok\":true}"), std::string::npos) << "the not-enough panel\n" << out;
      // The race scene's opening stores its own entries; the purchase stored none.
      EXPECT_TRUE(storedInt("PlayerEarning", coins)) << stored();
      EXPECT_EQ(stored().find("Icicle Alley"), std::string::npos) << stored();
      EXPECT_EQ(stored().find("hurdlesLevelId"), std::string::npos) << stored();
      EXPECT_EQ(ev.find("Hurdles_Mode_Level_2_Start"), std::string::npos) << ev;
    }
  }
}

// With ads switched off for the run, the offers are granted at once: accepting the Boss offer
// reopens the race scene straight into a Boss race.
TEST_F(ScriptRun, WithAdsOffAnAcceptedBossOfferOpensABossRace) {
  for (const std::string& set : {std::string("selectedLevelId int 3"), std::string("Tutorial int 1"),
                                 std::string("FirstTime string true")})
    ASSERT_EQ(runFlurry("--prefs set " + set + " --data-dir '" + dir.string() + "'").exitCode, 0);
  std::string out = run("wait 3\npress AcceptBossButton\nwait 5\nquit\n", "--ads-off");
  EXPECT_NE(out.find("{\"press\":\"AcceptBossButton\",\"ok\":true}"), std::string::npos) << out;
  EXPECT_NE(events().find("\"Boss_Mode_Level_Start\""), std::string::npos) << events();
  EXPECT_NE(stored().find("\"Boss Level\""), std::string::npos) << stored();
}

}  // namespace

// A returning player with exactly a character's price buys it in the shop's picker and races with
// it; one coin less shows the not-enough-coins panel and changes nothing.
TEST_F(ScriptRun, ACharacterBoughtInTheShopIsTheNextRacer) {
  for (int coins : {999, 1000}) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    runFlurry("--prefs set Tutorial int 1 --data-dir '" + dir.string() + "'");
    runFlurry("--prefs set PlayerEarning int " + std::to_string(coins) + " --data-dir '" + dir.string() + "'");
    std::string out = run("wait 3\npress CloseBonusButton\npress CloseRewardedButton\npress ShopButton\nwait 1\n"
                          "press CharacterButton1\npress OkButton\nquit\n");
    EXPECT_NE(out.find("{\"press\":\"CharacterButton1\",\"ok\":true}"), std::string::npos) << out;
    const bool enough = coins == 1000;
    // The panel's button is there only when the coins fell short.
    EXPECT_EQ(out.find("{\"press\":\"OkButton\",\"ok\":true}") != std::string::npos, !enough) << out;
    EXPECT_TRUE(storedInt("PlayerEarning", enough ? 0 : 999)) << stored();
    EXPECT_EQ(storedInt("ownPlayer1", 1), enough) << stored();
    EXPECT_EQ(storedInt("selectedPlayer", 1), enough) << stored();
  }
}
