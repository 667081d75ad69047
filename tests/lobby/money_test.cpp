// The lobby's money: the pieces laid out from the last race, the stack on the player's back,
// the customers' pieces at the counters, and the briefcase's panel.
#include <gtest/gtest.h>

#include "lobby/brief_case_handler.h"
#include "lobby/earning_handler.h"
#include "lobby/level_reward_handler_script.h"
#include "lobby/lobby_fixture.h"
#include "lobby/money_to_spawn.h"
#include "lobby/npc_ui_handler.h"
#include "lobby/reward_panel_script.h"
#include "platform/button.h"
#include "platform/physics.h"
#include "scenes/lobby_scene.h"

using namespace flurry;
using flurry::test::LobbyFixture;

namespace {

// Plays the lobby's money through the opened scene, mostly by handing colliders straight to the
// trigger handlers so that no walking or physics is needed. Pieces come from the spawner's pool or
// from a counter served by a customer, and the player's stack carries or cashes them. Most tests
// call open() first, because the helpers look objects up in the live scene. A fresh engine
// replaces those objects while the store keeps its values, so tests that loop fetch the objects
// again and set the coins anew.
class Money : public LobbyFixture {
 protected:
  // Counts the active pooled objects itself, so the spawner's own laidOut figure can be checked
  // against it.
  int laidOut() {
    int n = 0;
    for (const auto& g : ShopManager::instance->moneySpawner->pooledObjects) n += g && g->activeSelf();
    return n;
  }
  /// A collider that walks into things with `tag`.
  Collider* visitor(const char* tag) {
    GameObject* g = GameObject::create(std::string(tag) + "Visitor");
    g->tag = tag;
    return g->AddComponent<SphereCollider>();
  }
  // Finds the counter by name in the current scene, so the pointer is good only until the next
  // open().
  EarningHandler* counter() { return GameObject::Find("ServeZone")->GetComponent<EarningHandler>(); }
  // A piece lies on a spot as its child, so adding up the child counts gives the money waiting.
  int piecesOn(EarningHandler* h) {
    int n = 0;
    for (const auto& spot : h->spawnPositions) n += spot->childCount();
    return n;
  }
};

TEST_F(Money, TheLastRacesRewardIsLaidOutAsPiecesOfAHundred) {
  struct Case {
    int reward;  // 0: no race won in this run
    // A reward of 1000 gives 1000 / 100 = 10 pieces, and 5000 would give 50 but stops at the 12
    // spots. With no win the default pool size is used.
    int pieces;
  } cases[] = {{1000, 10}, {0, ShopManager::kDefaultPoolSize}, {5000, 12}};  // the lobby has 12 spots
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward);
    // The old engine goes first; a plain assignment would build the new one while the old was
    // still alive.
    e.reset();
    e = std::make_unique<Engine>();
    e->createScene("Race");
    // The race's victory writes the reward; it is carried over into the lobby.
    if (c.reward) LevelRewardHandlerScript::recordWin(c.reward, 1);
    // Passing false keeps this engine, and with it the win just recorded; a fresh one would open
    // the lobby as if no race had been won.
    ShopManager& shop = open(false);
    EXPECT_EQ(laidOut(), c.pieces);
    EXPECT_EQ(shop.moneySpawner->laidOut, c.pieces);
  }
}

TEST_F(Money, APiecePickedUpAfterAPaymentSitsOnWhatIsLeft) {
  MyPlayerPrefs::setCoins(1000);
  open();
  auto pieces = GameObject::FindGameObjectsWithTag(MoneyStackHandler::kMoneyTag);
  ASSERT_GE(pieces.size(), 4u);
  MoneyStackHandler& s = stack();
  for (int i = 0; i < 3; ++i) s.OnTriggerEnter(pieces[size_t(i)]->GetComponent<Collider>());
  s.OnTriggerEnter(pieces[0]->GetComponent<Collider>());  // already carried: nothing
  ASSERT_EQ(s.moneyStack.size(), 3u);
  frames(2);
  EXPECT_EQ(player()->GetComponent<Animator>()->GetInteger(MoneyStackHandler::kHoldingMoney), 1);
  // Calling pay once, instead of standing in the zone, takes exactly one piece, so the stack goes
  // from three to two.
  dropPoint(0)->pay(&s);
  ASSERT_EQ(s.moneyStack.size(), 2u);
  EXPECT_FALSE(pieces[2]->activeSelf()) << "the top piece went with the payment";
  s.OnTriggerEnter(pieces[3]->GetComponent<Collider>());
  ASSERT_EQ(s.moneyStack.size(), 3u);
  // With pieces[2] spent, pieces[1] is the top, so the new piece must sit one stackOffset above it
  // and not above the gap the payment left.
  const Vector3 expected = pieces[1]->transform()->position() + s.stackOffset;
  EXPECT_LT(Vector3::Distance(pieces[3]->transform()->position(), expected), 1e-4f);
}

TEST_F(Money, ACustomersPieceIsAHundredCoinsAndNeverLeavesABalanceBelowZero) {
  struct Case {
    int before, after;
  } cases[] = {{-50, 50}, {0, 100}, {400, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    ShopManager& shop = open();
    // Set after open() in each pass, since the store still holds the last pass's total. From -50 a
    // piece gives -50 + 100 = 50.
    MyPlayerPrefs::setCoins(c.before);
    EarningHandler* h = counter();
    h->OnTriggerEnter(visitor(EarningHandler::kCustomerTag));
    ASSERT_EQ(piecesOn(h), 1);
    GameObject* piece = nullptr;
    // Which spot the counter picks is not assumed; the search takes whichever one holds the piece.
    for (const auto& spot : h->spawnPositions)
      if (spot->childCount()) piece = spot->child(0)->gameObject();
    ASSERT_TRUE(piece && piece->CompareTag(MoneyStackHandler::kConsumableTag));
    stack().OnTriggerEnter(piece->GetComponent<Collider>());
    frames(1);
    EXPECT_EQ(MyPlayerPrefs::getCoins(), c.after);
    EXPECT_EQ(shop.cashText->text, std::to_string(c.after));
    EXPECT_EQ(piecesOn(h), 0) << "the piece is gone";
    EXPECT_EQ(stack().consumablesPicked, 1);
  }
}

TEST_F(Money, ACounterServesOneArrivalInFiveSecondsAndAFullOneLeavesNothing) {
  open();
  EarningHandler* h = counter();
  Collider* a = visitor(EarningHandler::kCustomerTag);
  h->OnTriggerEnter(a);
  seconds(2);
  h->OnTriggerEnter(a);
  EXPECT_EQ(piecesOn(h), 1) << "two customers 2 s apart leave one piece";
  seconds(4);
  // Six seconds after the first arrival the five-second wait is over. The arrival at two seconds
  // did not restart it, or only four would have passed.
  h->OnTriggerEnter(a);
  EXPECT_EQ(piecesOn(h), 2) << "a third 6 s after the first leaves a second";
  h->OnTriggerEnter(visitor("Player"));
  seconds(6);
  h->OnTriggerEnter(a);
  ASSERT_EQ(piecesOn(h), int(h->spawnPositions.size()));
  // Every spot holds money: the next customer finds none free, and the game goes on.
  seconds(6);
  h->OnTriggerEnter(a);
  EXPECT_EQ(piecesOn(h), int(h->spawnPositions.size()));
  EXPECT_FALSE(h->spawn);
  frames(10);
}

TEST_F(Money, CustomersWalkToTheCounterShowTheirDemandAndLeaveMoney) {
  open();
  GameObject* customer = GameObject::Find("CustomerL0");
  ASSERT_TRUE(customer);
  auto* bubbles = customer->GetComponent<NPCUiHandler>();
  bool demanded = false, happy = false;
  // At most 2400 frames of 1/60 s, or 40 seconds of play, ending early once both bubbles were
  // seen.
  for (int f = 0; f < 60 * 40 && !(demanded && happy); ++f) {
    frames(1);
    demanded = demanded || bubbles->demandImage->activeSelf();
    // The happy bubble counts only once the demand has been seen, which fixes their order; both
    // flags stay set after the image hides again.
    happy = happy || (demanded && bubbles->happyImage->activeSelf());
  }
  EXPECT_TRUE(demanded && happy);
  EXPECT_GE(piecesOn(counter()), 1);
}

// The briefcase's panel freezes the lobby while it is open, and lets it go however it closes.
TEST_F(Money, TheBriefcasePanelHoldsTheGameAndLetsGoHoweverItCloses) {
  enum class Close { Back, Claim, LeaveScene };
  for (Close how : {Close::Back, Close::Claim, Close::LeaveScene}) {
    SCOPED_TRACE(int(how));
    ShopManager& shop = open();
    MyPlayerPrefs::setCoins(100);
    GameObject* briefcase = GameObject::Find("Briefcase");
    briefcase->GetComponent<BriefCaseHandler>()->OnTriggerEnter(player()->GetComponent<Collider>());
    frames(1);
    auto* panel = shop.RewardPanel->GetComponent<RewardPanelScript>();
    ASSERT_TRUE(shop.RewardPanel->activeSelf());
    EXPECT_EQ(panel->currentBriefCase.get(), briefcase);
    EXPECT_TRUE(Time::isHeld(Hold::RewardPanel));
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_FALSE(shop.PlayerCanvas->activeSelf());
    // No ad service here: the bonus is granted at once.
    ASSERT_TRUE(panel->watchVideoAdBtn->GetComponent<Button>()->click());
    EXPECT_EQ(MyPlayerPrefs::getCoins(), 100 + scenes::kBriefcaseReward);
    EXPECT_FALSE(panel->watchVideoAdBtn->activeSelf());
    EXPECT_TRUE(panel->ClaimBtn->activeSelf());
    if (how == Close::Back) {
      ASSERT_TRUE(GameObject::Find("BriefcaseBackButton")->GetComponent<Button>()->click());
      // Going back leaves the briefcase in place even though its bonus was already paid.
      EXPECT_TRUE(briefcase->activeSelf());
    } else if (how == Close::Claim) {
      ASSERT_TRUE(panel->ClaimBtn->GetComponent<Button>()->click());
      EXPECT_FALSE(briefcase->activeSelf()) << "claimed, the briefcase is empty for this visit";
    } else {
      // The panel is still open here, so the hold must be released by the scene going away, with
      // no button pressed. LoadScene only queues the change; the flush carries it out.
      SceneManager::LoadScene("GamePlay");
      e->flushSceneLoads();
    }
    frames(1);
    EXPECT_FALSE(Time::anyHeld());
    EXPECT_EQ(Time::timeScale, 1.0f);
    // Leaving the scene destroys the lobby that shop refers to, so it may be read only after the
    // other two ways.
    if (how != Close::LeaveScene) {
      EXPECT_TRUE(shop.PlayerCanvas->activeSelf());
    }
  }
}

}  // namespace
