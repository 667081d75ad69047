#include "race/quarn_manager.h"
#include "race/race_context_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ads_fixture.h"
#include "ads/max_ad_manager.h"
#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "platform/prefs.h"
#include "platform/render_world.h"
#include "platform/scene.h"
#include "platform/toast.h"
#include "state/levels_number_manager.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

class Countdown : public flurry::testing::AdsFixture {
 protected:
  GameObject* frame_ = nullptr;
  Text* label = nullptr;
  GameObject* panel = nullptr;
  bool adTimerRunning = true;
  RaceContext* race = nullptr;

  void SetUp() override {
    AdsFixture::SetUp();
    AdSandbox::setHeadless(true);
    RenderWorld::install();
    ASSERT_TRUE(PlayerPrefs::open((dir / "prefs.db").string()));
    RaceRequest::clear();
    // Level 0 plays scene offset 1, which takes 3 s; level 1 plays offset 0, 100 s.
    auto cat = std::make_shared<LevelsNumberManager>();
    cat->levels = {1, 0};
    cat->levelsTime = {100, 3};
    // The race's side of the clock, as the race manager gives it.
    race = test::makeRaceContext();
    race->setAdTimerRunning = [this](bool on) { adTimerRunning = on; };
    race->clockSeconds = [this, cat] {
      return race->rules().clockFactor * cat->timeOf(MyPlayerPrefs::getSelectedLevel());
    };
    race->rewardGranted = [] { Toast::show(GameManager::kRewardGranted); };
  }
  void TearDown() override {
    RaceRequest::clear();
    Time::timeScale = 1;
    PlayerPrefs::close();
    AdsFixture::TearDown();
  }

  /// A countdown with its label in a frame and its time-out panel, awake with `sky` set.
  QuarnManager* makeCountdown(SkyMaterial sky = {}) {
    GameObject* holder = GameObject::create("Countdown");
    holder->SetActive(false);
    auto* q = holder->AddComponent<QuarnManager>();
    q->normalSky = sky;
    frame_ = GameObject::create("TimerFrame");
    label = GameObject::create("TimerText", frame_->transform())->AddComponent<Text>();
    panel = GameObject::create("TimeOutPanel");
    q->timer = label;
    q->timeOutPanel = panel;
    holder->SetActive(true);
    return q;
  }
};

TEST(CountdownLabel, ShowsTheMinutesAndSecondsComponentsOnly) {
  struct Case {
    float seconds;
    const char* label;
  };
  const Case cases[] = {{20000, "33:20"}, {100, "01:40"}, {0, "00:00"}, {59, "00:59"}, {3600, "00:00"}, {99999, "46:39"}};
  for (const Case& c : cases) EXPECT_EQ(QuarnManager::format(c.seconds), c.label) << c.seconds;
}

// The time a level gets, first match wins: ads switched off, Hurdles (twice the main level's
// time, looked up by the main level number), tutorial done, else the tutorial level itself.
TEST_F(Countdown, TimeForTheLevelFollowsAdsModeAndTutorial) {
  struct Case {
    const char* name;
    bool adsOff;
    RaceMode mode;
    int tutorial, level;
    float time;
    const char* label;
    bool frameShown;
  };
  const Case cases[] = {
      {"ads off", true, RaceMode::Hurdles, 0, 0, 20000, "33:20", true},
      {"hurdles", false, RaceMode::Hurdles, 1, 1, 200, "03:20", true},
      {"main level", false, RaceMode::Main, 1, 1, 100, "01:40", true},
      {"boss", false, RaceMode::Boss, 1, 1, 100, "01:40", true},
      {"tutorial level", false, RaceMode::Tutorial, 0, 1, 99999, "46:39", false},
  };
  MaxAdManager* ads = GameObject::create("Ads")->AddComponent<MaxAdManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads->disableAllAds36 = c.adsOff;
    race->mode = c.mode;
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, c.tutorial);
    MyPlayerPrefs::setSelectedLevel(c.level);
    QuarnManager* q = makeCountdown();
    frame();
    EXPECT_FLOAT_EQ(q->timeForThisLevel, c.time);
    EXPECT_FLOAT_EQ(q->RemainingTime, c.time);
    EXPECT_EQ(label->text, c.label);
    EXPECT_EQ(frame_->activeSelf(), c.frameShown);
    EXPECT_FALSE(q->isTimerRunning);
    EXPECT_FALSE(panel->activeSelf());
    Destroy(q->gameObject());
    frame();
  }
}

// Counts down only while running; at exactly 0 the panel shows and the game freezes; the reward
// sets 100 s (not 100 more) and the race goes on.
TEST_F(Countdown, TimesOutAtZeroAndTheRewardSetsAHundredSeconds) {
  PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
  MyPlayerPrefs::setSelectedLevel(0);
  QuarnManager* q = makeCountdown();
  run(2.5);
  EXPECT_FLOAT_EQ(q->RemainingTime, 3) << "not started yet";
  q->isTimerRunning = true;
  run(2.0);
  EXPECT_FLOAT_EQ(q->RemainingTime, 1);
  EXPECT_EQ(label->text, "00:01");
  EXPECT_FALSE(panel->activeSelf());
  run(1.0);
  EXPECT_FLOAT_EQ(q->RemainingTime, 0);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(q->isTimerRunning);
  EXPECT_FALSE(adTimerRunning);
  EXPECT_FLOAT_EQ(Time::timeScale, 0);
  run(3.0);
  EXPECT_FLOAT_EQ(q->RemainingTime, 0) << "the freeze holds the clock";

  MaxAdManager* ads = GameObject::create("Ads")->AddComponent<MaxAdManager>();
  ads->disableAllAds36 = true;
  ads->canShowAd = false;
  q->rewardedTime();  // ads switched off: granted at once
  EXPECT_EQ(Toast::current(), GameManager::kRewardGranted);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(q->RemainingTime, 100);
  EXPECT_EQ(label->text, "01:40");
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(q->isTimerRunning);
  EXPECT_TRUE(adTimerRunning);
  EXPECT_TRUE(ads->canShowAd);
  run(1.0);
  EXPECT_FLOAT_EQ(q->RemainingTime, 99);
}

// No video to watch: the ad service says so, and the game stays frozen on the panel.
TEST_F(Countdown, NoVideoLeavesThePanelAndTheFreeze) {
  writeSettings(0.0f);
  GameObject::create("Ads")->AddComponent<MaxAdManager>();
  run(8.5);
  PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
  QuarnManager* q = makeCountdown();
  frame();
  q->isTimerRunning = true;  // the race starts
  run(4.0);
  ASSERT_TRUE(panel->activeSelf());
  q->rewardedTime();
  run(1.0);
  EXPECT_EQ(Toast::current(), "No Video Available!");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale, 0);
  EXPECT_FLOAT_EQ(q->RemainingTime, 0);
}

TEST_F(Countdown, MissingOutUnfreezesAndHeadsForTheLobby) {
  if (!SceneManager::hasScene("Lobby")) SceneManager::registerScene("Lobby", [](Scene&) { GameObject::create("lobbyThing"); });
  PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
  QuarnManager* q = makeCountdown();
  frame();
  q->isTimerRunning = true;  // the race starts
  run(4.0);
  ASSERT_FLOAT_EQ(Time::timeScale, 0);
  q->missOut();
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  frame();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Lobby");
}

// Marks rotate every 10 s of real time, through a freeze too; while the first level is still to
// be played the Hurdles mark never shows.
TEST_F(Countdown, AttentionMarksCycleInRealTime) {
  struct Case {
    int level;
    const char* order;  // s = skins, t = store, h = Hurdles, one letter per 10 s
  };
  for (const Case& c : {Case{2, "sthsth"}, Case{0, "ststst"}}) {
    SCOPED_TRACE(c.level);
    MyPlayerPrefs::setSelectedLevel(c.level);
    QuarnManager* q = makeCountdown();
    GameObject* marks[3] = {GameObject::create("skins"), GameObject::create("store"), GameObject::create("hurdle")};
    q->skinsMark = marks[0];
    q->storeMark = marks[1];
    q->hurdleMark = marks[2];
    Time::timeScale = 0;
    frame();
    for (const char* k = c.order; *k; ++k) {
      run(5.0);
      const int want = *k == 's' ? 0 : *k == 't' ? 1 : 2;
      for (int m = 0; m < 3; ++m) EXPECT_EQ(marks[m]->activeSelf(), m == want) << "step " << (k - c.order) << " mark " << m;
      run(5.0);
    }
    Time::timeScale = 1;
    Destroy(q->gameObject());
    for (GameObject* g : marks) Destroy(g);
    frame();
  }
}

TEST_F(Countdown, TheSceneTakesTheCountdownsSky) {
  SkyMaterial night{Color::hex(0x101a3a), Color::hex(0x44507a)};
  makeCountdown(night);
  EXPECT_EQ(RenderWorld::current().settings.sky, night);
}

}  // namespace
