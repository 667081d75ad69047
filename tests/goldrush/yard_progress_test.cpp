// What a gold run saves and builds: buy points paid over visits, doors that stay open, paths
// built step by step.
#include <gtest/gtest.h>

#include "goldrush/buy_point.h"
#include "goldrush/gold_door_behaviour.h"
#include "goldrush/gold_pathmanager.h"
#include "gold_yard_fixture.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

struct GoldYard : test::GoldYardFixture {
  BuyPoint& pad(GoldRushManager& m, int i) { return *m.paths[size_t(i)]->buyPoint; }
  // Stands still on the pad for `seconds`.
  void stand(BuyPoint& bp, float seconds) {
    standAt(bp.transform()->position());
    Joystick::setScripted(0.0f, 0.0f);
    run(seconds);
  }
};

// A price of 10 paid with 4 and, on the next visit, with exactly the 6 still owed. The spend
// routine used to test "nothing carried" before "price reached", so the exact rest left the door
// shut until a later visit.
TEST_F(GoldYard, APriceIsPaidOverTwoVisitsAndTheExactRestUnlocks) {
  GoldRushManager& m = open();
  BuyPoint& bp = pad(m, 0);
  ASSERT_EQ(bp.purchaseAmount, 10);
  EXPECT_EQ(MyPlayerPrefs::getBuyPointState(0), 1) << "the first buy point is always on offer";
  EXPECT_TRUE(bp.gameObject()->activeSelf());
  EXPECT_FALSE(pad(m, 1).gameObject()->activeSelf());
  carry(4);
  stand(bp, 2.0f);
  EXPECT_EQ(MyPlayerPrefs::getBuyPurchaseState(0, 0), 4);
  EXPECT_EQ(bp.moneyAmountText->text, "6");
  EXPECT_FLOAT_EQ(bp.fillAmount, 0.4f);
  EXPECT_EQ(runner().currentBatteryCollect, 0);
  EXPECT_TRUE(runner().colBat.empty());
  EXPECT_EQ(MyPlayerPrefs::getObjectState(0), 0);

  GoldRushManager& again = open();
  BuyPoint& bp2 = pad(again, 0);
  EXPECT_TRUE(bp2.gameObject()->activeSelf());
  EXPECT_EQ(bp2.moneyAmountText->text, "6");
  carry(6);
  stand(bp2, 2.0f);
  EXPECT_EQ(MyPlayerPrefs::getBuyPurchaseState(0, 0), 10) << "paid once, not twice";
  EXPECT_EQ(MyPlayerPrefs::getBuyPointState(0), 2);
  EXPECT_EQ(MyPlayerPrefs::getBuyPointState(1), 1) << "the next buy point is offered";
  EXPECT_EQ(MyPlayerPrefs::getObjectState(0), 1);
  EXPECT_FALSE(bp2.gameObject()->activeSelf());
  EXPECT_EQ(runner().currentBatteryCollect, 0);
}

TEST_F(GoldYard, CrossingAPadWhileMovingPaysNothing) {
  GoldRushManager& m = open();
  BuyPoint& bp = pad(m, 0);
  carry(5);
  const Vector3 at = bp.transform()->position();
  standAt({at.x - 3.0f, 0, at.z});
  Joystick::setScripted(1.0f, 0.0f);
  run(1.5f);
  EXPECT_GT(runner().transform()->position().x, at.x + 1.5f) << "it went across";
  EXPECT_EQ(MyPlayerPrefs::getBuyPurchaseState(0, 0), 0);
  EXPECT_EQ(runner().currentBatteryCollect, 5);
}

TEST_F(GoldYard, AFullyPaidPadUnlocksWithoutTakingABattery) {
  MyPlayerPrefs::setBuyPurchaseState(0, 10);
  GoldRushManager& m = open();
  BuyPoint& bp = pad(m, 0);
  carry(1);
  stand(bp, 0.5f);
  EXPECT_EQ(MyPlayerPrefs::getBuyPointState(0), 1);
  run(0.3f);
  EXPECT_EQ(MyPlayerPrefs::getBuyPointState(0), 2);
  EXPECT_EQ(runner().currentBatteryCollect, 1);
}

TEST_F(GoldYard, AnOpenedDoorBreaksItsBoardsAndIsOpenOnTheNextVisit) {
  GoldRushManager& m = open();
  GoldDoorBehaviour& door = *m.paths[0]->door;
  EXPECT_FALSE(door.mainCollider->enabled());
  EXPECT_TRUE(door.wood1->activeSelf());
  carry(10);
  stand(pad(m, 0), 2.0f);
  run(0.3f);
  EXPECT_FALSE(runner().canControll) << "frozen while the boards break";
  run(1.2f);
  EXPECT_TRUE(runner().canControll);
  EXPECT_TRUE(door.mainCollider->enabled());

  GoldRushManager& again = open();
  GoldDoorBehaviour& d2 = *again.paths[0]->door;
  EXPECT_TRUE(d2.isOpen);
  EXPECT_FALSE(d2.wood1->activeSelf());
  EXPECT_FALSE(d2.wood2->activeSelf());
  EXPECT_TRUE(d2.mainCollider->enabled() && d2.mainCollider->isTrigger);
  EXPECT_FALSE(pad(again, 0).gameObject()->activeSelf());
  EXPECT_TRUE(pad(again, 1).gameObject()->activeSelf());
}

// Building the last step saves the path, logs its completion once and shows the completion
// panel 0.8 s later; more steps do nothing.
TEST_F(GoldYard, TheLastStepFinishesThePathOnce) {
  GoldRushManager& m = open();
  GoldPathmanager& path = *m.paths[0];
  const int steps = int(path.meshes.size());
  for (int i = 0; i < steps; ++i) path.updatePath();
  EXPECT_EQ(MyPlayerPrefs::getPathVal(0), 1);
  for (const Ref<MeshRenderer>& r : path.meshes) EXPECT_TRUE(r->enabled());
  for (const Ref<Collider>& g : path.guards) EXPECT_FALSE(g->enabled());
  path.updatePath();
  EXPECT_EQ(path.currentPath, steps - 1);
  run(0.7f);
  EXPECT_FALSE(m.completePanel->activeSelf());
  run(0.2f);
  EXPECT_TRUE(m.completePanel->activeSelf());
  EXPECT_FALSE(runner().canControll);
  EXPECT_EQ(events("Gold_Mode_Level_Complete"), 1);
  run(1.5f);
  EXPECT_TRUE(m.levelComplete->activeSelf()) << "the reward panel follows the filled bar";
}

// The step finder ahead of the runner builds a plank per battery; with none left the guard of
// the next step holds the runner back.
TEST_F(GoldYard, WalkingThePathBuildsAStepPerBattery) {
  MyPlayerPrefs::setObjectState(0, 1);
  GoldRushManager& m = open();
  GoldPathmanager& path = *m.paths[0];
  carry(3);
  run(0.6f);
  const Vector3 edge = path.transform()->position();
  standAt({edge.x, 0, edge.z - 1.0f});
  Joystick::setScripted(0.0f, 1.0f);
  run(3.0f);
  EXPECT_EQ(path.currentPath, 3);
  EXPECT_EQ(runner().currentBatteryCollect, 0);
  EXPECT_LT(runner().transform()->position().z, edge.z + 3.0f * 1.2f + 0.6f) << "held at the first unbuilt step";
  EXPECT_GT(runner().transform()->position().y, -0.1f) << "on the planks, not in the water";
  EXPECT_EQ(MyPlayerPrefs::getPathVal(0), 0);
}

}  // namespace
