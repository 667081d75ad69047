#include "extras/power_ups_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "extras/rv_point.h"
#include "flow/game_play_manager.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/toast.h"
#include "race/player_controller.h"
#include "scenes/build_list.h"
#include "state/level_behaiour.h"
#include "state/my_player_prefs.h"
#include "state/race_request.h"
#include "../flow/race_scene.h"
#include "../platform/temp_prefs_fixture.h"

using namespace flurry;

namespace {

// The race scene as a player opens it, with no ad service: every paid extra is granted at once.
struct Extras : test::TempPrefsFixture {
  std::unique_ptr<Engine> e;

  void SetUp() override {
    TempPrefsFixture::SetUp();
    ASSERT_TRUE(PlayerPrefs::open(file));
    Analytics::setDataDir(dir.string());
    RaceRequest::clear();
    PowerUpsManager::counter = PowerUpsManager::shopCounter = 0;
    PowerUpsManager::shopDisplayed = false;
  }
  void TearDown() override {
    e.reset();
    RaceRequest::clear();
    Analytics::setDataDir("");
    TempPrefsFixture::TearDown();
  }
  GamePlayManager& open() {
    GamePlayManager& gm = test::openRaceScene(e);
    EXPECT_TRUE(gm.powerUps);
    return gm;
  }
  static bool shown(const Ref<GameObject>& g) { return g && g->activeSelf(); }
  PLayerController* racer(GamePlayManager& gm) { return gm.playerController[size_t(gm.currentPlayer)].get(); }
  std::vector<float> botSpeeds(GamePlayManager& gm) {
    std::vector<float> v;
    for (const Ref<NavMeshAgent>& a : gm.powerUps->ai) v.push_back(a ? a->speed : -1.0f);
    return v;
  }
};

// Five openings of the race scene after the tutorial: the first only notes that it happened;
// then the two panels take turns and the shop comes at the second opening with offers, never
// twice in a row after that.
TEST_F(Extras, OffersAsTheRaceSceneOpens) {
  PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
  MyPlayerPrefs::setSelectedLevel(3);
  struct Opening {
    bool bonus, rewarded;
  };
  const Opening want[] = {{false, false}, {true, false}, {false, true}, {true, false}, {false, true}};
  std::vector<bool> shops;
  for (const Opening& w : want) {
    GamePlayManager& gm = open();
    EXPECT_EQ(shown(gm.powerUps->bonusLevelPanel), w.bonus);
    EXPECT_EQ(shown(gm.powerUps->rewardedLevelPanel), w.rewarded);
    shops.push_back(shown(gm.shopPanel));
  }
  EXPECT_TRUE(PlayerPrefs::HasKey(MyPlayerPrefs::FirstTime));
  EXPECT_FALSE(shops[0]);
  EXPECT_FALSE(shops[1]) << "the first opening with offers";
  EXPECT_TRUE(shops[2]) << "the second opening with offers always shows the shop";
  for (size_t i = 3; i < shops.size(); ++i) EXPECT_FALSE(shops[i] && shops[i - 1]) << "twice in a row at " << i;
}

// The mode a bonus run leaves behind brings back the same family of offer, once; a value that
// is no mode stays and shows nothing. Boss, test and Hurdles races, the tutorial and the race
// that introduces the Hurdles mode have no offers.
TEST_F(Extras, WhatDecidesTheOffer) {
  struct Case {
    const char* name;
    int tutorial, level;
    std::string previous;
    RaceMode request;
    bool bonus, rewarded;
    std::string previousAfter;
  };
  const Case cases[] = {
      {"after a gold run", 1, 3, MyPlayerPrefs::goldMode, RaceMode::Main, true, false, ""},
      {"after a boss run", 1, 3, MyPlayerPrefs::bossMode, RaceMode::Main, true, false, ""},
      {"after a monster run", 1, 3, MyPlayerPrefs::monsterMode, RaceMode::Main, false, true, ""},
      {"an unknown mode", 1, 3, "Odd Level", RaceMode::Main, false, false, "Odd Level"},
      {"the tutorial", 0, 0, MyPlayerPrefs::goldMode, RaceMode::Main, false, false, MyPlayerPrefs::goldMode},
      {"level 1 before the Hurdles announcement", 1, 1, MyPlayerPrefs::goldMode, RaceMode::Main, false, false,
       MyPlayerPrefs::goldMode},
      {"a Boss race", 1, 3, MyPlayerPrefs::goldMode, RaceMode::Boss, false, false, MyPlayerPrefs::goldMode},
      {"a Hurdles race", 1, 3, MyPlayerPrefs::goldMode, RaceMode::Hurdles, false, false, MyPlayerPrefs::goldMode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::deleteAll();
    PlayerPrefs::SetString(MyPlayerPrefs::FirstTime, "true");
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, c.tutorial);
    MyPlayerPrefs::setSelectedLevel(c.level);
    PlayerPrefs::SetString(MyPlayerPrefs::previousMode, c.previous);
    RaceRequest::clear();
    if (c.request != RaceMode::Main) RaceRequest::open({c.request});
    GamePlayManager& gm = open();
    EXPECT_EQ(shown(gm.powerUps->bonusLevelPanel), c.bonus);
    EXPECT_EQ(shown(gm.powerUps->rewardedLevelPanel), c.rewarded);
    EXPECT_EQ(PlayerPrefs::GetString(MyPlayerPrefs::previousMode, ""), c.previousAfter);
  }
}

TEST_F(Extras, AcceptingTheBossOfferReopensTheRaceSceneStraightIntoABossRace) {
  PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
  PlayerPrefs::SetString(MyPlayerPrefs::FirstTime, "true");
  MyPlayerPrefs::setSelectedLevel(3);
  GamePlayManager& gm = open();
  ASSERT_TRUE(shown(gm.powerUps->bonusLevelPanel));
  gm.powerUps->acceptBossLevel();
  EXPECT_EQ(Toast::current(), "Reward Granted!");
  EXPECT_EQ(PlayerPrefs::GetString(MyPlayerPrefs::previousMode, ""), MyPlayerPrefs::bossMode);
  for (int i = 0; i < 600 && !(GamePlayManager::instance && GamePlayManager::instance.get() != &gm); ++i)
    e->frame(1.0f / 60.0f);
  for (int i = 0; i < 120 && !(GamePlayManager::instance && GamePlayManager::instance->raceStarted); ++i)
    e->frame(1.0f / 60.0f);
  ASSERT_TRUE(GamePlayManager::instance);
  GamePlayManager& boss = *GamePlayManager::instance;
  EXPECT_TRUE(boss.raceStarted) << "no menu";
  EXPECT_EQ(boss.race->mode, RaceMode::Boss);
  EXPECT_EQ(boss.levelText->text, "BOSS FIGHT");
  EXPECT_FALSE(shown(boss.powerUps->bonusLevelPanel)) << "a Boss race has no offers";
}

// A slow-down ends at the pace the bots had (their level's, halved in the tutorial), also when
// a second one is taken while the first is on; in a race after a Boss offer that was never
// played it still slows the bots.
TEST_F(Extras, ASlowDownEndsAtTheBotsOwnPace) {
  struct Case {
    const char* name;
    int tutorial;
    std::string previous;
    bool twice;
  };
  const Case cases[] = {
      {"normal race", 1, "", false},
      {"after an unplayed Boss offer", 1, MyPlayerPrefs::bossMode, false},
      {"tutorial", 0, "", false},
      {"a second slow-down during the first", 1, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::deleteAll();
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, c.tutorial);
    MyPlayerPrefs::setSelectedLevel(2);
    GamePlayManager& gm = open();
    // The stored offer mode is read by the offers on opening; set it as a later race finds it.
    PlayerPrefs::SetString(MyPlayerPrefs::previousMode, c.previous);
    gm.startGameplay();
    ASSERT_EQ(gm.powerUps->ai.size(), 3u);
    const std::vector<float> before = botSpeeds(gm);
    ASSERT_TRUE(gm.currentLevel);
    const float pace = PowerUpsManager::kBotSpeed * gm.currentLevel->botPace();
    for (float s : before) EXPECT_FLOAT_EQ(s, c.tutorial == 0 ? pace * 0.5f : pace) << "the level's pace, halved in the tutorial";
    gm.powerUps->slowDown();
    for (float s : botSpeeds(gm)) EXPECT_FLOAT_EQ(s, PowerUpsManager::kSlowSpeed);
    if (c.twice) {
      e->runFor(gm.powerUps->slowDownTime * 0.5);
      gm.powerUps->slowDown();
      e->runFor(gm.powerUps->slowDownTime * 0.5 + 0.5);
      for (float s : botSpeeds(gm)) EXPECT_FLOAT_EQ(s, PowerUpsManager::kSlowSpeed) << "the second is still on";
    }
    e->runFor(gm.powerUps->slowDownTime + 0.5);
    EXPECT_EQ(botSpeeds(gm), before);
  }
}

// The bigger-ball start: 0.2 more snow, a bigger ball, the race on; in the tutorial the ad badge
// is hidden (it is free there).
TEST_F(Extras, TheBiggerBallStart) {
  for (int tutorial : {0, 1}) {
    SCOPED_TRACE(tutorial);
    PlayerPrefs::deleteAll();
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, tutorial);
    GamePlayManager& gm = open();
    PLayerController* p = racer(gm);
    ASSERT_TRUE(p && p->trailRenderer);
    const float snow = p->trailRenderer->totalLengthDrawn;
    EXPECT_EQ(shown(gm.powerUps->adimageScaleButton), tutorial == 1);
    gm.powerUps->startRewarded();
    EXPECT_NEAR(p->trailRenderer->totalLengthDrawn, snow + 0.2f, 1e-5f);
    EXPECT_GT(p->currentBallScale, 0.0f);
    EXPECT_TRUE(gm.raceStarted);
  }
}

// A point is taken once while it shows, not after the race is over; shrinking never takes the
// stock to 0.2 or below; a growth point is free before the tutorial is won.
TEST_F(Extras, PowerUpPoints) {
  PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 0);
  GamePlayManager& gm = open();
  gm.startGameplay();
  PLayerController* p = racer(gm);
  ASSERT_TRUE(p && p->trailRenderer);
  Collider* body = p->gameObject()->GetComponent<Collider>();
  ASSERT_NE(body, nullptr);
  auto point = [&](int type) {
    GameObject* g = GameObject::create("Point");
    g->SetActive(false);
    auto* rv = g->AddComponent<RVPoint>();
    rv->type = type;
    rv->rewarded = GameObject::create("Video", g->transform());
    rv->free = GameObject::create("Free", g->transform());
    g->SetActive(true);
    return rv;
  };
  p->trailRenderer->totalLengthDrawn = 0.5f;
  RVPoint* grow = point(0);
  EXPECT_FALSE(grow->isRewarded);
  EXPECT_TRUE(grow->free->activeSelf());
  grow->OnTriggerEnter(body);
  grow->OnTriggerEnter(body);
  EXPECT_NEAR(p->trailRenderer->totalLengthDrawn, 0.7f, 1e-5f) << "taken once";
  EXPECT_FALSE(grow->gameObject()->activeSelf());

  struct Shrink {
    float before, after;
  };
  for (Shrink c : {Shrink{0.7f, 0.5f}, Shrink{0.3f, 0.1f}, Shrink{0.2f, 0.2f}, Shrink{0.1f, 0.1f}}) {
    SCOPED_TRACE(c.before);
    p->trailRenderer->totalLengthDrawn = c.before;
    point(1)->OnTriggerEnter(body);
    EXPECT_NEAR(p->trailRenderer->totalLengthDrawn, c.after, 1e-5f);
  }

  gm.levelCompleted = true;
  p->trailRenderer->totalLengthDrawn = 0.5f;
  RVPoint* late = point(0);
  late->OnTriggerEnter(body);
  EXPECT_NEAR(p->trailRenderer->totalLengthDrawn, 0.5f, 1e-5f) << "the race is over";
  EXPECT_FALSE(late->hasTriggered);
}

}  // namespace

#include "ads/ads_fixture.h"

namespace {

// The paid extras with the test ad network on: with no video to show each grants nothing and
// says so; with a video each grants once, when the video closes.
struct PaidExtras : flurry::testing::AdsFixture {
  void SetUp() override {
    AdsFixture::SetUp();
    AdSandbox::setHeadless(true);
    ASSERT_TRUE(PlayerPrefs::open((dir / "prefs.db").string()));
    RaceRequest::clear();
    PowerUpsManager::counter = PowerUpsManager::shopCounter = 0;
    PowerUpsManager::shopDisplayed = false;
  }
  void TearDown() override {
    RaceRequest::clear();
    PlayerPrefs::close();
    AdsFixture::TearDown();
  }
  void check(float fill);
};

void PaidExtras::check(float fill) {
  enum Extra { BiggerBall, GrowPoint, SlowPoint, GoldOffer };
  {
    for (Extra extra : {BiggerBall, GrowPoint, SlowPoint, GoldOffer}) {
      SCOPED_TRACE(std::to_string(fill) + " / " + std::to_string(int(extra)));
      PlayerPrefs::deleteAll();
      PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
      PlayerPrefs::SetString(MyPlayerPrefs::FirstTime, "true");
      MyPlayerPrefs::setSelectedLevel(3);
      writeSettings(fill);
      scenes::registerGameScenes();
      ASSERT_TRUE(SceneManager::LoadScene("GamePlay"));
      e.flushSceneLoads();
      if (!MaxAdManager::Instance) {
        GameObject* ads = GameObject::create("Ads");
        SceneManager::DontDestroyOnLoad(ads);
        ads->AddComponent<MaxAdManager>();
      }
      run(8.5);  // the network loads its ads (or finds none)
      GamePlayManager* gm = GamePlayManager::instance.get();
      ASSERT_TRUE(gm && gm->powerUps && gm->currentLevel);
      PLayerController* p = gm->playerController[size_t(gm->currentPlayer)].get();
      const float snow = p->trailRenderer->totalLengthDrawn;
      Toast::dismiss();
      RVPoint* point = nullptr;
      if (extra == GrowPoint || extra == SlowPoint) {
        GameObject* g = GameObject::create("Point");
        point = g->AddComponent<RVPoint>();
        point->type = extra == GrowPoint ? 0 : 4;
        point->isRewarded = true;
        gm->startGameplay();
      }
      switch (extra) {
        case BiggerBall: gm->powerUps->startRewarded(); break;
        case GrowPoint: point->scaleUp(); break;
        case SlowPoint: point->slowDown(); break;
        case GoldOffer: gm->powerUps->acceptBonusLevel(); break;
      }
      run(0.2);
      if (fill == 0.0f) {
        EXPECT_EQ(Toast::current(), "No Video Available!");
      }
      run(4.0);  // the video plays and closes
      const bool granted = extra == BiggerBall   ? gm && GamePlayManager::instance.get() == gm && gm->raceStarted &&
                                                     std::fabs(p->trailRenderer->totalLengthDrawn - snow - 0.2f) < 1e-4f
                           : extra == GrowPoint  ? std::fabs(p->trailRenderer->totalLengthDrawn - snow - 0.2f) < 1e-4f
                           : extra == SlowPoint  ? !gm->powerUps->ai.empty() && gm->powerUps->ai[0]->speed == 1.0f
                                                 : PlayerPrefs::GetString(MyPlayerPrefs::previousMode, "") == MyPlayerPrefs::goldMode;
      EXPECT_EQ(granted, fill == 1.0f);
      run(1.0);
      SceneManager::LoadScene("T");
      e.flushSceneLoads();
      RaceRequest::clear();
    }
  }
}

TEST_F(PaidExtras, NoVideoGrantsNothing) { check(0.0f); }
TEST_F(PaidExtras, AWatchedVideoGrantsOnce) { check(1.0f); }

}  // namespace
