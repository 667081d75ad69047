// The run manager: the two kinds of run, the clock and its time-out, the rewards of the end
// panels (each paid once per showing), the pause, and every way out.
#include <gtest/gtest.h>

#include "goldrush/buy_point.h"
#include "goldrush/gold_door_behaviour.h"
#include "goldrush/gold_pathmanager.h"
#include "gold_yard_fixture.h"
#include "platform/button.h"
#include "platform/scene_loader.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

struct GoldRun : test::GoldYardFixture {
  static void press(const std::string& name) {
    GameObject* g = GameObject::Find(name);
    ASSERT_TRUE(g) << name;
    g->GetComponent<Button>()->click();
  }
};

TEST_F(GoldRun, AGoldRunHasNoClockNorMonsters) {
  GoldRushManager& m = open();
  EXPECT_FALSE(m.monsterRun);
  EXPECT_FALSE(m.Monsters->activeSelf());
  EXPECT_FALSE(m.goldRushUI->activeSelf());
  run(25.0f);
  EXPECT_FALSE(m.timeOutPanel->activeSelf());
  EXPECT_FALSE(m.isLevelCompleted);
  EXPECT_EQ(events("Gold_Mode_Level_Start"), 1);
}

// A monster run shows every path built and every door open whatever is stored, offers no buy
// point even where the store says one is on offer, and saves nothing of the yard.
TEST_F(GoldRun, AMonsterRunFinishesTheYardAndSavesNothing) {
  MyPlayerPrefs::setBuyPointState(0, 1);
  MyPlayerPrefs::setBuyPointState(1, 1);
  GoldRushManager& m = open(RaceMode::Monster);
  EXPECT_TRUE(m.monsterRun);
  EXPECT_TRUE(m.Monsters->activeSelf());
  for (const Ref<GoldPathmanager>& p : m.paths) {
    EXPECT_TRUE(p->finished());
    for (const Ref<MeshRenderer>& r : p->meshes) EXPECT_TRUE(r->enabled());
    EXPECT_TRUE(p->door->isOpen);
    EXPECT_FALSE(p->buyPoint->gameObject()->activeSelf());
  }
  EXPECT_EQ(m.timer->text, "00:20");
  EXPECT_FLOAT_EQ(m.timeFiller->fillAmount, 1.0f);
  carry(4);
  standAt(m.paths[0]->buyPoint->transform()->position());
  run(3.0f);
  EXPECT_EQ(MyPlayerPrefs::getBuyPurchaseState(0, 0), 0);
  EXPECT_EQ(MyPlayerPrefs::getPathVal(0), 0);
  EXPECT_EQ(MyPlayerPrefs::getObjectState(0), 0);
  EXPECT_EQ(MyPlayerPrefs::getBuyPointState(0), 1);
}

// The time-out pays the carried batteries, or 5 for none; the double pays twice that again, so
// three times in all, and lets go of the freeze before the race opens.
TEST_F(GoldRun, TheTimeOutPaysTheCarriedBatteriesAndTheDoubleTwiceMore) {
  for (int carried : {0, 7}) {
    SCOPED_TRACE(carried);
    MyPlayerPrefs::setCoins(500);
    GoldRushManager& m = open(RaceMode::Monster);
    m.Monsters->SetActive(false);
    run(18.0f);
    EXPECT_EQ(m.timer->text, "00:02");
    carry(carried);
    run(2.1f);
    ASSERT_TRUE(m.timeOutPanel->activeSelf());
    EXPECT_FLOAT_EQ(m.timeFiller->fillAmount, 0.0f);
    EXPECT_TRUE(m.isLevelCompleted);
    EXPECT_TRUE(Time::isHeld(Hold::GoldRushPanel));
    const int paid = carried > 0 ? carried : 5;
    EXPECT_EQ(m.goldCollected->text, std::to_string(paid));
    EXPECT_EQ(MyPlayerPrefs::getCoins(), 500 + paid);
    press("TimeOutDoubleButton");
    press("TimeOutDoubleButton");
    press("TimeOutExitButton");
    EXPECT_EQ(MyPlayerPrefs::getCoins(), 500 + 3 * paid);
    EXPECT_FALSE(Time::anyHeld()) << "released before the loader starts";
    EXPECT_TRUE(SceneLoader::isLoading());
    run(1.5f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GamePlay");
  }
}

// A clock whose length is not a whole number of seconds never reads exactly 0.
TEST_F(GoldRun, TheClockRunsOutAtZeroOrBelow) {
  GoldRushManager& m = open(RaceMode::Monster);
  m.Monsters->SetActive(false);
  m.RemainingTime = 2.5f;
  run(3.2f);
  EXPECT_TRUE(m.timeOutPanel->activeSelf());
  EXPECT_EQ(m.timer->text, "00:00");
}

TEST_F(GoldRun, CompletionRewardsPayOncePerShowing) {
  struct Case {
    const char* first;
    int coins;
  } cases[] = {{"NoThanksButton", 2000}, {"DoubleRewardButton", 4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    MyPlayerPrefs::setCoins(500);
    GoldRushManager& m = open();
    m.onCompletePath();
    run(1.6f);
    ASSERT_TRUE(m.levelComplete->activeSelf());
    for (int i = 0; i < 3; ++i) press(c.first);
    press("NoThanksButton");
    EXPECT_EQ(MyPlayerPrefs::getCoins(), 500 + c.coins);
    run(1.5f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GamePlay");
  }
}

TEST_F(GoldRun, PauseFreezesTheRunAndEveryWayOutLetsGo) {
  GoldRushManager& m = open(RaceMode::Monster);
  press("GoldPauseButton");
  EXPECT_TRUE(m.pausePanel->activeSelf());
  EXPECT_TRUE(Time::isHeld(Hold::Pause));
  const float left = m.RemainingTime;
  run(3.0f);
  EXPECT_FLOAT_EQ(m.RemainingTime, left) << "the clock waits";
  press("ResumeButton");
  EXPECT_FALSE(Time::anyHeld());
  press("GoldPauseButton");
  press("GoldHomeButton");
  // The pause's ad curtain is a freeze of its own for its second on screen; it goes with the scene.
  EXPECT_FALSE(Time::isHeld(Hold::Pause));
  EXPECT_FALSE(Time::isHeld(Hold::GoldRushPanel));
  EXPECT_TRUE(SceneLoader::isLoading());
  run(1.5f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GamePlay");
  EXPECT_FALSE(Time::anyHeld());
  EXPECT_EQ(Time::timeScale, 1.0f);
}

// A yard whose paths are all built used to open with nothing to do and no way on.
TEST_F(GoldRun, AFinishedYardShowsTheWayBackAtOnce) {
  for (int i = 0; i < 3; ++i) MyPlayerPrefs::setPathVal(i, 1);
  MyPlayerPrefs::setCoins(100);
  GoldRushManager& m = open();
  EXPECT_TRUE(m.yardDonePanel->activeSelf());
  EXPECT_FALSE(runner().canControll);
  const int coins = MyPlayerPrefs::getCoins();
  press("YardDoneExitButton");
  run(1.5f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GamePlay");
  EXPECT_EQ(MyPlayerPrefs::getCoins(), coins) << "a finished yard pays nothing more";
}

TEST_F(GoldRun, AMonsterThatReachesTheRunnerDropsItsPile) {
  GoldRushManager& m = open(RaceMode::Monster);
  carry(5);
  Transform* monster = m.Monsters->transform()->child(0);
  standAt(monster->position() + Vector3{0, 0, -3.0f});
  run(2.0f);
  EXPECT_EQ(runner().currentBatteryCollect, 0);
  EXPECT_TRUE(runner().colBat.empty());
}

}  // namespace
