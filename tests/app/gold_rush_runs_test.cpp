// The Gold Rush runs the real binary plays, opened from the race menu as the offers open them:
// the gold run of a fresh folder built by the pilot, a payment left half way and finished on the
// next visit, the monster run's time-out rewards, and the race that follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "run_binary.h"

using namespace flurry::test;
namespace fs = std::filesystem;

namespace {

struct GoldRushRuns : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "flurry-goldrush-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  RunResult flurry(const std::string& args) {
    return runFlurry("--headless --seed 1 --data-dir '" + dir.string() + "' " + args);
  }
  std::string script(const std::string& steps, const std::string& args) {
    const fs::path file = dir / "steps.txt";
    std::ofstream(file) << steps;
    RunResult r = flurry("--script '" + file.string() + "' " + args);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return r.out;
  }
  int storedInt(const std::string& key) {
    const std::string all = runFlurry("--prefs dump --data-dir '" + dir.string() + "'").out;
    const std::string head = "{\"key\":\"" + key + "\",\"type\":\"int\",\"value\":";
    const auto at = all.find(head);
    return at == std::string::npos ? -1 : std::stoi(all.substr(at + head.size()));
  }
  int events(const std::string& name) {
    std::ifstream in(dir / "analytics.jsonl");
    const std::string all(std::istreambuf_iterator<char>(in), {});
    int n = 0;
    for (auto at = all.find("\"" + name + "\""); at != std::string::npos; at = all.find("\"" + name + "\"", at + 1)) ++n;
    return n;
  }
};

TEST_F(GoldRushRuns, ThePilotBuildsTheFirstPathOfAFreshYard) {
  RunResult r = flurry("--mode goldrush --autoplay pilot --ad-fill 1");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(jsonField(r.out, "result"), "complete") << r.out;
  EXPECT_EQ(jsonField(r.out, "run"), "gold") << r.out;
  EXPECT_EQ(storedInt("buypoint0"), 2);
  EXPECT_EQ(storedInt("buypointPurchaseAmount0"), 10);
  EXPECT_EQ(storedInt("objectPoint0"), 1);
  EXPECT_EQ(storedInt("pathVal0"), 1);
  EXPECT_EQ(storedInt("buypoint1"), 1);
  EXPECT_EQ(events("Gold_Mode_Level_Start"), 1);
  EXPECT_EQ(events("Gold_Mode_Level_Complete"), 1);
}

// The completion's double pays 4000 once its video has been watched, and nothing when no video
// fills; "no thanks" still pays 2000 after a double that paid nothing.
TEST_F(GoldRushRuns, TheCompletionDoubleNeedsAWatchedVideo) {
  struct Case {
    const char* fill;
    int gained;
  } cases[] = {{"1", 4000}, {"0", 2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    fs::remove(dir / "prefs.sqlite");
    const std::string out = script(
        "autoplay pilot\nwait 25\npress DoubleRewardButton\nwait 12\npress NoThanksButton\nwait 3\nquit\n",
        std::string("--mode goldrush --ad-fill ") + c.fill);
    EXPECT_NE(out.find("{\"press\":\"DoubleRewardButton\",\"ok\":true}"), std::string::npos) << out;
    EXPECT_EQ(storedInt("PlayerEarning"), 500 + c.gained) << out;
  }
}

// Leaving through the pause panel mid-payment keeps what was paid; the next visit pays only the
// rest, and the race that opens after a gold run offers the bonus level again.
TEST_F(GoldRushRuns, APaymentLeftHalfWayIsFinishedOnTheNextVisit) {
  int paid = -1;
  // The pilot stands on the pad about 8.5 s in; leave at the first moment that lands mid-payment.
  for (const char* at : {"9", "8.75", "9.25", "8.5", "9.5"}) {
    fs::remove(dir / "prefs.sqlite");
    // The pause's interstitial (its curtain, then the ad) covers the panel for 5.5 s first.
    script(std::string("autoplay pilot\nwait ") + at + "\npress GoldPauseButton\nwait 6\npress GoldHomeButton\nwait 3\nquit\n",
           "--mode goldrush");
    paid = storedInt("buypointPurchaseAmount0");
    if (paid > 0 && paid < 10) break;
  }
  ASSERT_TRUE(paid > 0 && paid < 10) << paid;
  EXPECT_EQ(storedInt("buypoint0"), 1);
  const int coins = storedInt("PlayerEarning");
  const std::string out = script(
      "autoplay pilot\nwait 30\npress NoThanksButton\npress NoThanksButton\nwait 3\npress CloseBonusButton\nquit\n",
      "--mode goldrush");
  EXPECT_NE(out.find("{\"press\":\"NoThanksButton\",\"ok\":true}"), std::string::npos) << out;
  EXPECT_EQ(storedInt("buypointPurchaseAmount0"), 10) << "paid once";
  EXPECT_EQ(storedInt("pathVal0"), 1);
  EXPECT_EQ(storedInt("PlayerEarning"), coins + 2000) << "however often it is pressed";
  EXPECT_NE(out.find("{\"press\":\"CloseBonusButton\",\"ok\":true}"), std::string::npos)
      << "the race after a gold run offers the bonus level" << out;
}

// At time-out an idle runner is paid 5 coins, the interstitial shows (the time-out's curtain, then
// the ad over the panel for 5 s), and once it has closed the double pays twice that again after
// its video (10 s of real time, through the time-out's freeze); with no fill neither ad shows and
// the double pays nothing. Either way the race that follows offers a monster run again.
TEST_F(GoldRushRuns, TheMonsterRunPaysAtItsTimeOut) {
  struct Case {
    const char* fill;
    int coins;
    int interstitials;
  } cases[] = {{"1", 500 + 3 * 5, 1}, {"0", 500 + 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    fs::remove(dir / "prefs.sqlite");
    fs::remove(dir / "analytics.jsonl");
    const std::string out = script(
        "autoplay idle\nwait 32\npress TimeOutDoubleButton\nwait 12\npress TimeOutExitButton\nwait 3\n"
        "press CloseRewardedButton\nquit\n",
        std::string("--mode monster --ad-fill ") + c.fill);
    EXPECT_NE(out.find("{\"press\":\"TimeOutDoubleButton\",\"ok\":true}"), std::string::npos) << out;
    EXPECT_EQ(storedInt("PlayerEarning"), c.coins) << out;
    EXPECT_EQ(events("af_inters_Display"), c.interstitials);
    EXPECT_EQ(storedInt("pathVal0"), -1) << "a monster run saves nothing of the yard";
    EXPECT_NE(out.find("{\"press\":\"CloseRewardedButton\",\"ok\":true}"), std::string::npos)
        << "the race after a monster run offers the monster run again" << out;
  }
}

}  // namespace
