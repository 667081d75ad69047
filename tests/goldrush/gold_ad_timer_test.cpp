// The gameplay ad timer in the "GoldRush" scene, with the ad service made first as at start-up:
// it counts through a gold run, stands through the run's pause and after its end, offers the
// showing reward bar on its panel, and its curtain is what the run's pause, completion and
// time-out show.
#include <gtest/gtest.h>

#include "ads/admob_manager.h"
#include "ads/in_game_ad.h"
#include "ads/max_ad_manager.h"
#include "goldrush/gold_reward_video_bar.h"
#include "gold_yard_fixture.h"
#include "platform/ads.h"
#include "platform/button.h"
#include "platform/prefs.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

struct GoldAdTimer : test::GoldYardFixture {
  Ref<MaxAdManager> ads;
  std::function<void(MaxAdManager&)> flags;

  void SetUp() override {
    GoldYardFixture::SetUp();
    AdSandbox::resetStatics();
    AdSandbox::setSettingsPath((dir / AdSandbox::kFileName).string());
    AdSandbox::setHeadless(true);
    AdSandbox::setFillOverride(1.0f);  // every load fills: each video and interstitial asked for shows
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
  }
  void TearDown() override {
    GoldYardFixture::TearDown();
    AdSandbox::resetStatics();
  }
  // The ad service (interval 10 s, then `flags`) and the offer's stored mode, as the race scene
  // leaves them when its offer opens the run.
  void beforeScene(RaceMode mode) override {
    e->createScene("Boot");
    GameObject* go = GameObject::create("MaxAdManager");
    ads = go->AddComponent<MaxAdManager>();
    ads->admobManager = go->AddComponent<AdmobManager>();
    ads->_gamePlayAdTimeString = "10";
    if (flags) flags(*ads);
    e->frame(1.0f / 60.0f);
    PlayerPrefs::SetString(MyPlayerPrefs::previousMode,
                           mode == RaceMode::Monster ? MyPlayerPrefs::monsterMode : MyPlayerPrefs::goldMode);
  }
  inGameAd& timer() { return *inGameAd::Instance; }
  // Runs until the countdown shows `left`, or the game freezes.
  void runUntilLeft(int left) {
    for (int i = 0; i < 60 * 60 && timer().tempInterval != left && Time::timeScale > 0.0f; ++i) e->frame(1.0f / 60.0f);
  }
  static bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
  static bool shown(const Ref<Transform>& t) { return t && t->gameObject()->activeInHierarchy(); }
  static Button* button(const std::string& name) {
    GameObject* g = GameObject::Find(name);
    return g ? g->GetComponent<Button>() : nullptr;
  }
};

// A gold run counts from its first frame and freezes on the Gold Rush panel when due; a monster
// run's timer stands (only the gold offer's mode starts it).
TEST_F(GoldAdTimer, AGoldRunCountsToTheGoldPanelAndAMonsterRunDoesNot) {
  struct Case {
    RaceMode mode;
    bool counts;
  } cases[] = {{RaceMode::GoldRush, true}, {RaceMode::Monster, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts);
    open(c.mode);
    if (GoldRushManager::instance->Monsters) GoldRushManager::instance->Monsters->SetActive(false);
    EXPECT_EQ(timer().intervalOfAd, 10);
    EXPECT_EQ(timer().isTimerRunning, c.counts);
    const double from = Time::time;
    runUntilLeft(1);
    run(1.5f);
    if (!c.counts) {
      EXPECT_EQ(timer().tempInterval, 10);
      EXPECT_FALSE(shown(timer().inGamePanel));
      continue;
    }
    EXPECT_NEAR(Time::time - from, 10.0, 1.0) << "due after 10 s of play";
    ASSERT_TRUE(shown(timer().inGamePanel));
    EXPECT_TRUE(Time::isHeld(Hold::RewardPanel));
    EXPECT_EQ(Time::timeScale, 0.0f);
    ASSERT_TRUE(button("AdGoldButton"));
    EXPECT_TRUE(button("AdGoldButton")->gameObject()->activeInHierarchy());
    EXPECT_FALSE(GameObject::Find("AdBallButton")) << "the race's rewards make no sense here";
    EXPECT_FALSE(GameObject::Find("AdCoinsButton"));
    EXPECT_TRUE(button("RemoveAdTimerButton"));
    button("AdNoThanksButton")->click();
    EXPECT_TRUE(shown(timer().adLoadingPanel)) << "no thanks leads to the interstitial";
    run(1.2f);
    EXPECT_FALSE(shown(timer().inGamePanel));
    EXPECT_FALSE(Time::isHeld(Hold::RewardPanel));
    EXPECT_FALSE(Time::isHeld(Hold::AdCurtain));
  }
}

// A pause a second before the ad is due holds it: the pause's curtain comes and goes, the run stays
// paused, and the panel comes a second after resume.
TEST_F(GoldAdTimer, APauseASecondBeforeTheAdHoldsItUntilResume) {
  GoldRushManager& m = open();
  runUntilLeft(1);
  run(0.1f);
  m.pause();
  EXPECT_TRUE(shown(timer().adLoadingPanel)) << "pausing shows an interstitial";
  EXPECT_FALSE(timer().isTimerRunning);
  run(10.0f);
  EXPECT_FALSE(shown(timer().adLoadingPanel));
  EXPECT_TRUE(Time::isHeld(Hold::Pause)) << "the curtain let go of its own freeze only";
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_FALSE(shown(timer().inGamePanel));
  EXPECT_EQ(timer().tempInterval, 1);
  m.Resume();
  run(0.5f);
  EXPECT_FALSE(shown(timer().inGamePanel));
  run(0.6f);
  EXPECT_TRUE(shown(timer().inGamePanel));
}

// A finished path and a time-out each show the curtain (ads are served), which lets go of its own
// freeze only (the time-out panel stays frozen), and stop the timer, even with no freeze held and
// the timer switched on.
TEST_F(GoldAdTimer, CompletionAndTimeOutShowTheCurtainAndStopTheTimer) {
  for (RaceMode mode : {RaceMode::GoldRush, RaceMode::Monster}) {
    SCOPED_TRACE(mode == RaceMode::Monster ? "time-out" : "completion");
    GoldRushManager& m = open(mode);
    if (m.Monsters) m.Monsters->SetActive(false);
    run(3.0f);
    if (mode == RaceMode::Monster) {
      m.RemainingTime = 1.0f;
      run(1.1f);
      ASSERT_TRUE(shown(m.timeOutPanel));
    } else {
      m.onCompletePath();
      run(1.6f);
      ASSERT_TRUE(shown(m.levelComplete));
    }
    EXPECT_TRUE(shown(timer().adLoadingPanel));
    run(1.2f);
    EXPECT_FALSE(shown(timer().adLoadingPanel));
    EXPECT_FALSE(Time::isHeld(Hold::AdCurtain));
    EXPECT_EQ(Time::isHeld(Hold::GoldRushPanel), mode == RaceMode::Monster);
    timer().isTimerRunning = true;
    const int left = timer().tempInterval;
    Time::resetHolds();
    run(12.0f);
    EXPECT_EQ(timer().tempInterval, left);
    EXPECT_FALSE(shown(timer().inGamePanel));
  }
}

// The panel's gold reward pays the showing good bar once; with no bar, a bar that already paid, a
// bad one or twice an empty pile its button rests, no video plays, and the reward closes the panel
// paying nothing.
TEST_F(GoldAdTimer, TheGoldRewardPaysTheShowingBarOnce) {
  enum class Bar { Plus, Double, Hit, Gone, Bad, DoubleEmpty };
  struct Case {
    Bar bar;
    int carried;
    const char* label;
    int after;  // batteries
  } cases[] = {{Bar::Plus, 2, "+6", 8}, {Bar::Double, 3, "X2", 6}, {Bar::Hit, 2, "", 8},
               {Bar::Gone, 2, "", 2},   {Bar::Bad, 2, "", 2},      {Bar::DoubleEmpty, 0, "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.bar));
    open();
    timer().tempInterval = 100;
    run(10.0f);
    ASSERT_TRUE(ads->isBothRewardReady()) << "the service has loaded its rewarded video";
    carry(c.carried);
    const bool mult = c.bar == Bar::Double || c.bar == Bar::DoubleEmpty;
    GoldRewardVideoBar& b = bar(c.bar == Bar::Bad ? -7 : mult ? 2 : 6, mult);
    if (c.bar == Bar::Hit) b.giveRewardVal();
    if (c.bar == Bar::Gone) b.gameObject()->SetActive(false);
    timer().tempInterval = 1;
    run(1.5f);
    ASSERT_TRUE(shown(timer().inGamePanel));
    EXPECT_EQ(GameObject::Find("BarValue")->GetComponent<Text>()->text, c.label);
    const std::string said = GameObject::Find("BarText")->GetComponent<Text>()->text;
    EXPECT_EQ(said.rfind("Pick up batteries first", 0) == 0, c.bar == Bar::DoubleEmpty) << said;
    const bool pays = c.bar == Bar::Plus || c.bar == Bar::Double;
    EXPECT_EQ(button("AdGoldButton")->interactable, pays);
    timer().goldRewarded();
    EXPECT_FALSE(shown(timer().inGamePanel));
    EXPECT_FALSE(Time::isHeld(Hold::RewardPanel));
    EXPECT_EQ(Time::isHeld(Hold::FullScreenAd), pays) << "a video only for a bar to pay";
    run(10.5f);  // the video, watched to its reward
    EXPECT_FALSE(Time::isHeld(Hold::FullScreenAd));
    timer().goldRewarded();  // a second reward finds the bar paid
    run(1.0f);
    EXPECT_EQ(runner().currentBatteryCollect, c.after);
  }
}

// Direct mode warns "Ad in N" on the last five seconds and then shows the curtain, whose
// interstitial follows half a second later; no panel, no freeze of its own once it is gone.
TEST_F(GoldAdTimer, DirectModeWarnsThenShowsTheCurtainInterstitial) {
  flags = [](MaxAdManager& a) { a.showDirectInterAd = true; };
  open();
  run(4.0f);  // the service has loaded its interstitial
  for (int n = 5; n >= 1; --n) {
    runUntilLeft(n);
    ASSERT_TRUE(shown(timer().adWarningObject));
    EXPECT_EQ(timer().adWarning->text, "Ad in " + std::to_string(n));
  }
  runUntilLeft(10);
  EXPECT_FALSE(shown(timer().adWarningObject));
  EXPECT_TRUE(shown(timer().adLoadingPanel));
  EXPECT_FALSE(shown(timer().inGamePanel));
  run(0.6f);
  EXPECT_TRUE(Time::isHeld(Hold::FullScreenAd)) << "the curtain's interstitial";
  run(0.5f);
  EXPECT_FALSE(shown(timer().adLoadingPanel));
  EXPECT_FALSE(Time::isHeld(Hold::AdCurtain));
}

}  // namespace
