// The lobby's shop: paying into drop points, what is saved, what a later visit shows, and the
// way out.
#include <gtest/gtest.h>

#include "ads/max_ad_manager.h"
#include "lobby/directional_arrow.h"
#include "lobby/lobby_fixture.h"
#include "scenes/lobby_scene.h"

using namespace flurry;
using flurry::test::LobbyFixture;

namespace {

class Shop : public LobbyFixture {};

TEST_F(Shop, AFreshFiveHundredTakesFivePaymentsInASecondAndOpensTheNext) {
  paid(0, 300);
  MyPlayerPrefs::setCoins(1000);
  open();
  DropMoneyScript* d = dropPoint(1);
  ASSERT_TRUE(d && d->isOpen());
  EXPECT_EQ(label(d), "500");
  EXPECT_FALSE(dropPoint(2)->gameObject()->activeSelf());
  stepInto(1);
  float firstAt = -1;
  for (int f = 0; f < 180 && !d->isPaid(); ++f) {
    frames(1);
    if (firstAt < 0 && d->paidIn() > 0) firstAt = float(Time::time);
  }
  ASSERT_TRUE(d->isPaid());
  // Five payments 0.25 s apart: the fifth comes a second after the first.
  EXPECT_GE(float(Time::time) - firstAt, 1.0f - 0.02f);
  EXPECT_EQ(PlayerPrefs::GetInt("ShopObject1"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("CashProgress10"), 500);
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 500);
  EXPECT_TRUE(d->rewardObj->activeSelf());
  for (const auto& w : d->Patrols) EXPECT_TRUE(w->activeSelf());
  DropMoneyScript* next = dropPoint(2);
  EXPECT_TRUE(next->gameObject()->activeSelf() && next->isOpen());
  EXPECT_EQ(stack().directionalArrow->target.get(), next->transform());
  EXPECT_EQ(ShopManager::instance->dropPointsPaidThisVisit, 1);
}

TEST_F(Shop, LeavingAfterTwoPaymentsKeepsThemForTheNextVisit) {
  paid(0, 300);
  MyPlayerPrefs::setCoins(1000);
  open();
  stepInto(1);
  DropMoneyScript* d = dropPoint(1);
  for (int f = 0; f < 120 && d->paidIn() < 200; ++f) frames(1);
  stepOut();
  frames(30);
  ASSERT_EQ(d->paidIn(), 200);
  // Every payment is saved as it is made: the coins and the progress together.
  EXPECT_EQ(MyPlayerPrefs::getCashProgress(1, 0), 200);
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 800);
  open();
  EXPECT_EQ(label(dropPoint(1)), "300");
  EXPECT_EQ(dropPoint(1)->requiredCashPerStack, 300);
  EXPECT_TRUE(dropPoint(1)->isOpen());
}

TEST_F(Shop, TwoPaidDropPointsShowTheirStandsAndWalkersAndTheArrowPointsAtTheThird) {
  paid(0, 300);
  paid(1, 500);
  MyPlayerPrefs::setCoins(100);
  open();
  for (int i : {0, 1}) {
    DropMoneyScript* d = dropPoint(i);
    EXPECT_TRUE(d->gameObject()->activeSelf()) << i;
    EXPECT_TRUE(d->rewardObj->activeSelf()) << i;
    EXPECT_FALSE(d->isOpen()) << i;
    EXPECT_FALSE(d->moneyText->gameObject()->activeSelf()) << i;
    for (const auto& w : d->Patrols) EXPECT_TRUE(w->activeSelf()) << i;
  }
  EXPECT_TRUE(dropPoint(2)->isOpen());
  EXPECT_FALSE(dropPoint(2)->rewardObj->activeSelf());
  EXPECT_FALSE(dropPoint(3)->gameObject()->activeSelf());
  EXPECT_EQ(stack().directionalArrow->target.get(), dropPoint(2)->transform());
  // The arrow turns about the vertical only, towards the open drop point.
  frames(2);
  Transform* arrow = stack().directionalArrow->transform();
  Vector3 to = dropPoint(2)->transform()->position() - arrow->position();
  to.y = 0;
  EXPECT_GT(Vector3::Dot(arrow->forward(), to.normalized()), 0.999f);
}

// What one run of payments leaves: the balance, what is still to pay, the pieces still carried.
TEST_F(Shop, PaymentsTakeAtMostWhatIsLeftAndAPieceOnlyWithAPayment) {
  struct Case {
    const char* what;
    int coins, price, payments;
    int coinsAfter, stillToPay, piecesLeft;
    bool paidOff;
  } cases[] = {
      {"250 coins into 500: the last payment takes the 50 left", 250, 500, 3, 0, 200, 2, false},
      {"no coins: nothing paid, the stack kept", 0, 300, 3, 0, 300, 5, false},
      {"a price that is no whole hundred completes", 1000, 250, 3, 750, 0, 2, true},
      {"60 coins still pay a whole 100", 60, 300, 2, 0, 200, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::deleteAll();
    MyPlayerPrefs::setCoins(c.coins);
    open();
    DropMoneyScript* d = dropPoint(0);
    d->moneyDropSlider->maxValue = float(c.price);
    d->requiredCashPerStack = c.price;
    // Five pieces on the back, as if picked up from the floor.
    for (GameObject* g : GameObject::FindGameObjectsWithTag(MoneyStackHandler::kMoneyTag)) {
      if (stack().moneyStack.size() == 5) break;
      stack().OnTriggerEnter(g->GetComponent<Collider>());
    }
    ASSERT_EQ(stack().moneyStack.size(), 5u);
    for (int k = 0; k < c.payments; ++k) {
      d->pay(&stack());
      d->Delay();
    }
    EXPECT_EQ(MyPlayerPrefs::getCoins(), c.coinsAfter);
    EXPECT_EQ(d->requiredCashPerStack, c.stillToPay);
    EXPECT_EQ(stack().moneyStack.size(), size_t(c.piecesLeft));
    EXPECT_EQ(d->isPaid(), c.paidOff);
    EXPECT_EQ(MyPlayerPrefs::getCashProgress(0, 0), c.price - c.stillToPay);
    EXPECT_EQ(dropPoint(1)->isOpen(), c.paidOff);
  }
}

// The run button shows as the lobby opens whenever nothing in it can take money.
TEST_F(Shop, TheWayOutShowsOnArrivalWhenNothingCanBePaid) {
  struct Case {
    const char* what;
    int coins;
    bool allPaid, shown;
  } cases[] = {
      {"coins and an open drop point", 500, false, false},
      {"no coins", 0, false, true},
      {"a shop paid off", 500, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::deleteAll();
    MyPlayerPrefs::setCoins(c.coins);
    if (c.allPaid)
      for (int i = 0; i < 5; ++i) paid(i, scenes::kLobbyPrices[i]);
    ShopManager& shop = open();
    EXPECT_EQ(shop.runBtn->activeSelf(), c.shown);
  }
}

TEST_F(Shop, TheLastPaymentThatEmptiesTheCoinsShowsTheRunButtonASecondLater) {
  MyPlayerPrefs::setCoins(200);
  ShopManager& shop = open();
  EXPECT_FALSE(shop.runBtn->activeSelf());
  stepInto(0);
  for (int f = 0; f < 60 && MyPlayerPrefs::getCoins() > 0; ++f) frames(1);
  ASSERT_EQ(MyPlayerPrefs::getCoins(), 0);
  EXPECT_FALSE(shop.runBtn->activeSelf());
  seconds(1.1f);
  EXPECT_TRUE(shop.runBtn->activeSelf());
  // Pressed, it leads back to the race scene (no ad service: at once).
  ASSERT_TRUE(shop.runBtn->GetComponent<Button>()->click());
  e->flushSceneLoads();
  frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GamePlay");
}

// The interstitial interval comes through the ad service's one checked reading.
TEST_F(Shop, TheAdIntervalIsTheRemoteValueOnlyWhenItIsAWholeTenSecondsOrMore) {
  struct Case {
    const char* remote;
    bool adsOff;
    float adTime;
  } cases[] = {{"30", false, 30}, {"0", false, 45}, {"-5", false, 45}, {"0.7", false, 45}, {"", false, 45}, {"30", true, 2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    e.reset();
    e = std::make_unique<Engine>();
    auto* ads = GameObject::create("Ads")->AddComponent<MaxAdManager>();
    ads->_gamePlayAdTimeString = c.remote;
    ads->disableAllAds36 = c.adsOff;
    scenes::registerGameScenes();
    SceneManager::LoadScene("Lobby");
    e->flushSceneLoads();
    frames(2);
    ASSERT_TRUE(ShopManager::instance);
    EXPECT_EQ(ShopManager::instance->adTime, c.adTime);
  }
}

}  // namespace
