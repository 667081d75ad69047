// The runner, its battery pile, the reward bars and the camera that follows the pile.
#include <gtest/gtest.h>

#include "goldrush/gold_reward_video_bar.h"
#include "goldrush/gold_reward_video_manager.h"
#include "goldrush/gold_rush_camera_manager.h"
#include "gold_yard_fixture.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

struct GoldRunner : test::GoldYardFixture {};

TEST_F(GoldRunner, PickingUpAtTheLimitStacksTheBatteryAndKeepsTheCount) {
  open();
  PlayerCont& p = runner();
  p.maxBatteryCollect = 2;
  const float top = p.playerback->localPosition.y;
  carry(3);
  EXPECT_EQ(p.currentBatteryCollect, 2);
  EXPECT_EQ(p.colBat.size(), 3u);
  EXPECT_GT(p.playerback->localPosition.y - top, 3 * 0.3f) << "each battery raises the pile by its height";
  for (const Ref<GoldBattery>& b : p.colBat) EXPECT_TRUE(b->transform()->IsChildOf(p.backBattery.get()));
}

// Death after a pick-up at the limit used to take one off the count per battery on the pile,
// driving it below 0; the time-out would then pay a loss.
TEST_F(GoldRunner, DeathDropsThePileAndTheCountStopsAtZero) {
  for (int onPile : {0, 3}) {
    SCOPED_TRACE(onPile);
    open();
    PlayerCont& p = runner();
    p.maxBatteryCollect = 2;
    const Vector3 top = p.playerback->localPosition;
    carry(onPile);
    p.Death();
    EXPECT_EQ(p.currentBatteryCollect, 0);
    EXPECT_TRUE(p.colBat.empty());
    EXPECT_TRUE(p.isDead);
    EXPECT_EQ(p.anim->GetInteger(MyPlayerPrefs::State), MyPlayerPrefs::fall);
    EXPECT_FLOAT_EQ(p.playerback->localPosition.y, top.y);
    for (int i = 0; i < onPile; ++i) {
      EXPECT_EQ(battery(i)->transform()->parent(), nullptr) << "dropped into the world";
      EXPECT_FALSE(battery(i)->rb->isKinematic);
    }
    run(1.1f);
    EXPECT_FALSE(p.isDead) << "back on its feet after 1 s";
  }
}

// A spent battery flies home and grows back; only once it has grown (0.7 s) can a runner standing
// on its spot take it again.
TEST_F(GoldRunner, ABatteryGrowingBackAtHomeCannotBeTaken) {
  open();
  PlayerCont& p = runner();
  GoldBattery* b = battery(0);
  standAt(b->startPoint);
  run(0.2f);
  ASSERT_EQ(p.currentBatteryCollect, 1) << "touching a battery at home picks it up";
  ASSERT_TRUE(p.spendOne());
  EXPECT_EQ(p.currentBatteryCollect, 0);
  EXPECT_FLOAT_EQ(Vector3::Distance(b->transform()->position(), b->startPoint), 0.0f);
  EXPECT_FALSE(b->coll->enabled());
  run(0.5f);
  EXPECT_EQ(p.currentBatteryCollect, 0) << "still growing back";
  EXPECT_TRUE(b->isCollected);
  run(0.4f);
  EXPECT_EQ(p.currentBatteryCollect, 1) << "grown, and taken by the runner standing there";
}

TEST_F(GoldRunner, ReleasingTheStickStopsTheRunnerAtOnce) {
  open();
  PlayerCont& p = runner();
  Joystick::setScripted(1.0f, 0.0f);
  run(0.5f);
  EXPECT_TRUE(p.isJoystickActive);
  EXPECT_EQ(p.anim->GetInteger(MyPlayerPrefs::State), MyPlayerPrefs::run);
  Joystick::setScripted(0.0f, 0.0f);
  run(0.1f);
  const Vector3 at = p.transform()->position();
  run(0.5f);
  EXPECT_LT(Vector3::Distance(at, p.transform()->position()), 0.01f);
  EXPECT_FALSE(p.isJoystickActive);
  EXPECT_EQ(p.anim->GetInteger(MyPlayerPrefs::State), MyPlayerPrefs::idle);
}

struct GoldBar : test::GoldYardFixture {};

// A times-two bar doubles the pile, past the carry limit; its copies are given their home (the
// yard's batteries, the template's scale) when made, not read off the pile they ride on.
TEST_F(GoldBar, TimesTwoWithSevenGivesFourteenAndCopiesGoHomeToTheYard) {
  GoldRushManager& m = open();
  PlayerCont& p = runner();
  p.maxBatteryCollect = 10;
  carry(7);
  GoldRewardVideoBar& b = bar(2, true);
  b.giveRewardVal();
  run(0.5f);
  EXPECT_EQ(p.currentBatteryCollect, 14);
  EXPECT_EQ(p.colBat.size(), 14u);
  ASSERT_EQ(b.batts.size(), 7u);
  const Vector3 templateScale = b.templateBattery->transform()->localScale;
  for (const Ref<GoldBattery>& c : b.batts) {
    ASSERT_TRUE(c);
    EXPECT_EQ(c->parent.get(), m.tilesParent.get());
    EXPECT_FLOAT_EQ(c->startScale.x, templateScale.x);
  }
  GoldBattery* top = p.colBat.back().get();
  ASSERT_TRUE(p.spendOne());
  EXPECT_EQ(top->transform()->parent(), m.tilesParent.get()) << "a spent copy leaves the pile";
  run(1.0f);
  EXPECT_FLOAT_EQ(top->transform()->localScale.x, templateScale.x);
}

TEST_F(GoldBar, ValuesAndEmptyPiles) {
  struct Case {
    int carried, value;
    bool mult;
    int after;
  } cases[] = {{3, -7, false, 0}, {9, -7, false, 2}, {0, 2, true, 0}, {2, 6, false, 8}, {0, -5, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.carried << " then " << GoldRewardVideoBar::label(c.value, c.mult));
    open();
    PlayerCont& p = runner();
    carry(c.carried);
    bar(c.value, c.mult).giveRewardVal();
    run(0.5f);
    EXPECT_EQ(p.currentBatteryCollect, c.after);
    EXPECT_EQ(int(p.colBat.size()), c.after);
  }
}

// However the bar is reached (its trigger's video, the ad layer's gold reward, twice), a showing
// pays once.
TEST_F(GoldBar, AShowingPaysOnce) {
  open();
  PlayerCont& p = runner();
  carry(2);
  GoldRewardVideoBar& b = bar(6, false);
  EXPECT_TRUE(GoldRewardVideoManager::grant());
  EXPECT_FALSE(GoldRewardVideoManager::grant());
  b.giveRewardVal();
  run(0.5f);
  EXPECT_EQ(p.currentBatteryCollect, 8);
  EXPECT_FALSE(b.mainCol->enabled());
  run(8.5f);
  EXPECT_FALSE(b.isPlayerHit) << "a new value 8 s after the payout";
  EXPECT_TRUE(b.mainCol->enabled());
}

TEST_F(GoldBar, DrawsBadTimesTwoAndPlusBarsInTheirShares) {
  open();
  GoldRewardVideoBar& b = *GoldRewardVideoBar::instance;
  int bad = 0, mult = 0, plus = 0;
  for (int i = 0; i < 4000; ++i) {
    b.setRandom();
    if (b.giveVal < 0) {
      ++bad;
      EXPECT_TRUE(b.giveVal >= -9 && b.giveVal <= -5 && !b.isShowAd);
    } else if (b.isMult) {
      ++mult;
      EXPECT_EQ(b.TextMesh->text, "X2");
    } else {
      ++plus;
      EXPECT_TRUE(b.giveVal >= 5 && b.giveVal <= 9 && b.isShowAd);
    }
  }
  EXPECT_NEAR(bad / 4000.0, 0.26, 0.03);
  EXPECT_NEAR(mult / 4000.0, 0.6364, 0.03);
  EXPECT_NEAR(plus / 4000.0, 0.1036, 0.02);
}

TEST_F(GoldRunner, TheCameraPullsBackAsThePileGrowsAndReturns) {
  open();
  auto* cam = GameObject::Find("GoldRushCamera")->GetComponent<GoldRushCameraManager>();
  run(0.2f);
  const float y0 = cam->defaultY, z0 = cam->defaultZ;
  PlayerCont& p = runner();
  p.currentBatteryCollect = p.maxBatteryCollect / 2;
  run(3.0f);
  EXPECT_NEAR(cam->m_Camera->followOffset.y, y0 + 5.0f, 0.05f);
  EXPECT_NEAR(cam->m_Camera->followOffset.z, z0 - 10.0f, 0.1f);
  p.currentBatteryCollect = 0;
  run(3.0f);
  EXPECT_NEAR(cam->m_Camera->followOffset.y, y0, 0.05f);
  EXPECT_NEAR(cam->m_Camera->followOffset.z, z0, 0.1f);
}

}  // namespace
