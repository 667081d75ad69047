// The game pointed at `flurry --serve-config`: the gameplay ad timer as the remote flags set it.
#include <gtest/gtest.h>

#include <algorithm>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_binary.h"

namespace fs = std::filesystem;
using flurry::test::jsonField;
using flurry::test::runFlurry;

namespace {

struct AdTimerBinary : ::testing::Test {
  fs::path dir;
  FILE* server = nullptr;
  pid_t serverPid = 0;
  std::string url;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("flurry-adtimer-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeConfig(true);
    const std::string cmd = "sh -c 'echo $$; exec " FLURRY_BINARY " --serve-config \"" + (dir / "cfg.json").string() + "\" --port 0'";
    server = popen(cmd.c_str(), "r");
    ASSERT_NE(server, nullptr);
    char line[512];
    ASSERT_NE(fgets(line, sizeof line, server), nullptr);
    serverPid = pid_t(std::stol(line));
    ASSERT_NE(fgets(line, sizeof line, server), nullptr);
    url = jsonField(line, "url");
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << line;
  }
  void TearDown() override {
    if (serverPid > 0) ::kill(serverPid, SIGTERM);
    if (server) pclose(server);
    fs::remove_all(dir);
  }
  void writeConfig(bool direct, int interval = 20) {
    std::ofstream(dir / "cfg.json") << R"({"parameters":{"showDirectInterAd":)" << (direct ? "true" : "false")
                                    << R"(,"_gamePlayAdTimeString":")" << interval << R"("}})";
  }
  std::string data() const { return "--data-dir '" + (dir / "data").string() + "' --remote-config " + url; }
  // A launch that only fetches and activates (the next one reads it).
  // Long enough in frames that the fetch has answered before the run ends.
  void activate() { ASSERT_EQ(runFlurry("--headless --run-seconds 30 " + data()).exitCode, 0); }
  std::string file(const char* name) const {
    std::ifstream in(dir / "data" / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The game time of the first event `name` in the event file; -1 when none.
  double eventTime(const std::string& name) const {
    std::istringstream in(file("analytics.jsonl"));
    for (std::string line; std::getline(in, line);)
      if (line.find("\"event\":\"" + name + "\"") != std::string::npos) return std::stod(jsonField(line, "t"));
    return -1;
  }
};

}  // namespace

// Both races are level index 0, whose pilot takes no video orb in its first 25 s: a rewarded
// video on the way would move the timer (as it should) and the figures with it.
TEST_F(AdTimerBinary, DirectModeWarnsFromFiveToOneThenShowsTheInterstitialAtTwentySeconds) {
  activate();
  std::ofstream(dir / "steps.txt") << "wait 5\npress StartButton\nautoplay pilot\nwait 30\nquit\n";
  const auto race = runFlurry("--headless --seed 5 --level 0 --ad-fill 1 --script '" + (dir / "steps.txt").string() + "' " + data());
  ASSERT_EQ(race.exitCode, 0) << race.out;
  const std::string log = file("flurry.log");
  std::size_t at = 0;
  for (int n = 5; n >= 1; --n) {
    at = log.find("gameplay ad: Ad in " + std::to_string(n) + "\n", at);
    ASSERT_NE(at, std::string::npos) << "warning " << n << "\n" << log;
  }
  EXPECT_NE(log.find("gameplay ad: the interstitial is due", at), std::string::npos);
  EXPECT_EQ(log.find("gameplay ad: the reward panel is up"), std::string::npos);
  // Whichever network the priorities pick: MAX reports a display, AdMob an opened ad.
  const double max = eventTime("af_inters_Display"), admob = eventTime("af_interstitial_Api_Called");
  const double start = eventTime("Normal_Mode_Level0_Start"), shown = max < 0 ? admob : admob < 0 ? max : std::min(max, admob);
  ASSERT_GE(start, 0);
  ASSERT_GE(shown, 0) << file("analytics.jsonl");
  EXPECT_NEAR(shown - start, 20.5, 1.0) << "the interstitial half a second after 20 s of play";
}

TEST_F(AdTimerBinary, PanelModePausesTheGameOnTheRewardPanelAtTwentySeconds) {
  writeConfig(false);
  activate();
  std::ofstream(dir / "steps.txt") << "wait 5\npress StartButton\nautoplay pilot\nwait 19\npress AdNoThanksButton\n"
                                      "wait 2.5\npress AdNoThanksButton\nwait 3\nquit\n";
  const auto run = runFlurry("--headless --seed 5 --level 0 --script '" + (dir / "steps.txt").string() + "' " + data());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto first = run.out.find("{\"press\":\"AdNoThanksButton\"");
  ASSERT_NE(first, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("{\"press\":\"AdNoThanksButton\",\"ok\":false,\"why\":\"hidden\"}"), first) << "not yet at 19 s";
  EXPECT_NE(run.out.find("{\"press\":\"AdNoThanksButton\",\"ok\":true}", first + 1), std::string::npos) << "up at 20 s\n" << run.out;
  EXPECT_NE(file("flurry.log").find("gameplay ad: the reward panel is up"), std::string::npos);
}

// A gold run counts too: the pilot's run (about 17 s) meets the panel at 10 s, the headless run
// says no thanks, and the run still ends complete.
TEST_F(AdTimerBinary, AGoldRunMeetsTheGoldPanelAndTheHeadlessRunGoesOn) {
  writeConfig(false, 10);
  activate();
  const auto run = runFlurry("--headless --seed 1 --mode goldrush --autoplay pilot " + data());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(jsonField(run.out, "result"), "complete") << run.out;
  const std::string log = file("flurry.log");
  EXPECT_NE(log.find("gameplay ad: the reward panel is up"), std::string::npos) << log;
  EXPECT_EQ(log.find("[error"), std::string::npos) << log;
}
