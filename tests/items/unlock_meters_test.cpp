// The win screen's character meter with its one coin doubler, and the Boss win's percentage bar.
#include "items/character_unlock.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_fixture.h"
#include "ads/max_ad_manager.h"
#include "flow/hub_panels.h"
#include "items/character_filler_reward.h"
#include "items/complete_reward.h"
#include "items/player_menu_manager.h"
#include "platform/prefs.h"
#include "platform/toast.h"
#include "platform/ui.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

class UnlockMeters : public flurry::testing::AdsFixture {
 protected:
  GameObject* panel = nullptr;
  CharacterUnlock* unlock = nullptr;
  Complete_reward* coins = nullptr;
  bool boss = false;

  void SetUp() override {
    AdsFixture::SetUp();
    AdSandbox::setHeadless(true);
    ASSERT_TRUE(PlayerPrefs::open((dir / "prefs.db").string()));
    HubPanels::build();
    GameObject::create("Shop")->AddComponent<PlayerMenuManager>();
    // Ads off remotely: each video offer grants at once.
    GameObject::create("Ads")->AddComponent<MaxAdManager>()->disableAllAds36 = true;
    frame();
  }
  void TearDown() override {
    PlayerPrefs::close();
    AdsFixture::TearDown();
  }
  Button* button(GameObject* parent, const std::string& name) {
    return UiBuilder::button(parent, name, {0.5f, 0.5f}, {10, 10}, {}, name, Color::white());
  }
  /// The win panel's meter, built hidden (it sets itself up as it shows).
  void buildPanel() {
    GameObject* canvas = UiBuilder::canvas("Canvas", 10);
    panel = UiBuilder::fill(canvas, "WonPanel");
    panel->SetActive(false);
    unlock = panel->AddComponent<CharacterUnlock>();
    unlock->bossRace = [this] { return boss; };
    unlock->BG = UiBuilder::image(panel, "BG", {0.5f, 0.5f}, {10, 10}, {}, Color::white());
    unlock->filler = UiBuilder::image(panel, "Filler", {0.5f, 0.5f}, {10, 10}, {}, Color::white());
    unlock->characterPanel = UiBuilder::rect(panel, "CharacterPanel", {0.5f, 0.5f}, {10, 10});
    unlock->completePanel = UiBuilder::rect(panel, "CompletePanel", {0.5f, 0.5f}, {10, 10});
    unlock->claimButton = button(unlock->characterPanel.get(), "ClaimCharacterButton");
    unlock->claimText = unlock->claimButton->gameObject()->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    unlock->noThanksButton = button(unlock->characterPanel.get(), "NoThanksButton");
    unlock->continueButton = button(unlock->characterPanel.get(), "ContinueButton");
    unlock->doubleRewardButton = button(panel, "DoubleCoinsButton");
    unlock->coinsText = UiBuilder::text(panel, "Coins", {0.5f, 0.5f}, {10, 10}, {}, "1000");
    coins = panel->AddComponent<Complete_reward>();
    coins->completetext = unlock->coinsText;
    coins->rewardXbtn = unlock->doubleRewardButton->gameObject();
    unlock->onDoubled = [this] { coins->doubled(); };
  }
  /// Shows the panel (a won level) and waits out the fill.
  void win() {
    panel->SetActive(false);
    panel->SetActive(true);
    run(CharacterUnlock::kFillSeconds + 0.2);
  }
  bool shown(const Ref<Button>& b) const { return b->gameObject()->activeInHierarchy(); }
};

TEST_F(UnlockMeters, EachWinFillsAFifthAndTheFifthWinClaims) {
  buildPanel();
  win();
  EXPECT_FLOAT_EQ(MyPlayerPrefs::getPlayerFill(), 0.2f);
  EXPECT_FLOAT_EQ(unlock->filler->fillAmount, 0.2f);
  EXPECT_EQ(unlock->claimText->text, "+20 % CLAIM");
  EXPECT_EQ(unlock->val, 1);
  EXPECT_TRUE(shown(unlock->claimButton));
  EXPECT_TRUE(shown(unlock->noThanksButton));
  EXPECT_FALSE(shown(unlock->continueButton));

  // The video adds a fifth and leaves for the plain panel.
  ASSERT_TRUE(unlock->claimButton->click());
  EXPECT_EQ(Toast::current(), "Reward Granted!");
  EXPECT_FLOAT_EQ(MyPlayerPrefs::getPlayerFill(), 0.4f);
  EXPECT_FALSE(unlock->characterPanel->activeSelf());
  EXPECT_TRUE(unlock->completePanel->activeSelf());

  win();
  win();
  EXPECT_FLOAT_EQ(MyPlayerPrefs::getPlayerFill(), 0.8f);
  EXPECT_EQ(unlock->claimText->text, "+20 % CLAIM");
  win();
  EXPECT_EQ(MyPlayerPrefs::getPlayerFill(), 1.0f);
  EXPECT_EQ(unlock->claimText->text, "CLAIM");
  ASSERT_TRUE(unlock->claimButton->click());
  EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(1), 1);
  EXPECT_EQ(MyPlayerPrefs::getSelectedPlayer(), 1);
  // Never reset: the next offer is full at once and names the next character.
  win();
  EXPECT_EQ(unlock->val, 2);
  EXPECT_EQ(unlock->claimText->text, "CLAIM");
}

TEST_F(UnlockMeters, AllOwnedOffersContinueOnly) {
  for (int i = 0; PlayerMenuManager::data(i); ++i) MyPlayerPrefs::setOwnPlayer(i, 1);
  buildPanel();
  win();
  EXPECT_EQ(unlock->val, -1);
  EXPECT_FALSE(shown(unlock->claimButton));
  EXPECT_FALSE(shown(unlock->noThanksButton));
  EXPECT_TRUE(shown(unlock->continueButton));
  EXPECT_FLOAT_EQ(unlock->filler->fillAmount, 1.0f);
  EXPECT_FLOAT_EQ(MyPlayerPrefs::getPlayerFill(), 0.0f);
  ASSERT_TRUE(unlock->continueButton->click());
  EXPECT_TRUE(unlock->completePanel->activeSelf());
}

// One doubler on the win screen: +1000 once, "2000", and the complete panel's own offer gone.
TEST_F(UnlockMeters, TheWinIsDoubledOnce) {
  buildPanel();
  MyPlayerPrefs::setCoins(1500);
  win();
  ASSERT_TRUE(unlock->doubleRewardButton->click());
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 2500);
  EXPECT_EQ(unlock->coinsText->text, "2000");
  EXPECT_FALSE(unlock->doubleRewardButton->interactable);
  EXPECT_FALSE(unlock->doubleRewardButton->gameObject()->activeSelf());
  EXPECT_FALSE(unlock->doubleRewardButton->click());
  unlock->doubleRewardDone();
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 2500);
}

TEST_F(UnlockMeters, ABossWinShowsThePlainPanelAndStillFills) {
  buildPanel();
  boss = true;
  win();
  EXPECT_TRUE(unlock->completePanel->activeSelf());
  EXPECT_FALSE(unlock->characterPanel->activeSelf());
  EXPECT_FLOAT_EQ(MyPlayerPrefs::getPlayerFill(), 0.2f);
}

// The percentage bar: a quarter on screen and a half in store per showing; full, its video owns
// the next character.
TEST_F(UnlockMeters, TheBossBarFillsByHalvesAndItsVideoOwnsTheNextCharacter) {
  GameObject* canvas = UiBuilder::canvas("Canvas", 10);
  GameObject* root = UiBuilder::fill(canvas, "BossWonPanel");
  auto* bar = root->AddComponent<CharacterFillerReward>();
  bar->mainBG = UiBuilder::rect(root, "Bar", {0.5f, 0.5f}, {10, 10});
  bar->playerFillImage = UiBuilder::image(bar->mainBG.get(), "Fill", {0.5f, 0.5f}, {10, 10}, {}, Color::white());
  bar->carFillText = UiBuilder::text(root, "Percent", {0.5f, 0.5f}, {10, 10}, {}, "");
  bar->adButton = UiBuilder::rect(root, "Claim", {0.5f, 0.5f}, {10, 10});
  bar->adText = UiBuilder::rect(root, "Prompt", {0.5f, 0.5f}, {10, 10});
  bar->nothankButton = UiBuilder::rect(root, "No", {0.5f, 0.5f}, {10, 10});
  frame();
  EXPECT_EQ(bar->currentUnlock, 1);
  EXPECT_EQ(bar->carFillText->text, "0%");
  EXPECT_FALSE(bar->adButton->activeSelf());

  bar->startFill();
  run(CharacterFillerReward::kDelay + CharacterFillerReward::kFillSeconds + 0.1);
  EXPECT_FLOAT_EQ(bar->playerFillImage->fillAmount, 0.25f);
  EXPECT_EQ(bar->carFillText->text, "25%");
  EXPECT_FLOAT_EQ(MyPlayerPrefs::getCarFillAmountAdd(), 0.5f);
  run(1.1);
  EXPECT_FALSE(bar->mainBG->activeSelf());
  EXPECT_FALSE(bar->adButton->activeSelf());

  bar->mainBG->SetActive(true);
  bar->startFill();
  run(CharacterFillerReward::kDelay + CharacterFillerReward::kFillSeconds + 0.1);
  EXPECT_FLOAT_EQ(bar->playerFillImage->fillAmount, 0.75f);
  EXPECT_FLOAT_EQ(MyPlayerPrefs::getCarFillAmountAdd(), 1.0f);
  EXPECT_TRUE(bar->adButton->activeSelf());
  EXPECT_TRUE(bar->mainBG->activeSelf());
  bar->watchAdClicked();
  EXPECT_EQ(Toast::current(), "Reward Granted!");
  EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(1), 1);
  EXPECT_FALSE(bar->adButton->activeSelf());
  EXPECT_FLOAT_EQ(MyPlayerPrefs::getCarFillAmountAdd(), 0.0f);
}

}  // namespace

namespace {

// Whichever panel a Boss win shows, the character meter grows once: the Boss win panel carries a
// meter of its own that only fills.
TEST_F(UnlockMeters, TheBossWinPanelGrowsTheMeterOnce) {
  GameObject* bossPanel = GameObject::create("BossWonPanel");
  bossPanel->SetActive(false);
  bossPanel->AddComponent<CharacterUnlock>()->bossRace = [] { return true; };
  bossPanel->SetActive(true);
  frame();
  EXPECT_FLOAT_EQ(MyPlayerPrefs::getPlayerFill(), 0.2f);
}

}  // namespace

namespace {

// A stored meter outside 0..1 (an edited or damaged save) reads as its nearest end, so the
// meter neither sticks nor needs dozens of wins.
TEST_F(UnlockMeters, AStoredMeterOutOfRangeReadsAsItsNearestEnd) {
  buildPanel();
  struct Case {
    float stored, after;
    const char* text;
  };
  for (Case c : {Case{7.0f, 1.0f, "CLAIM"}, Case{-3.0f, 0.2f, "+20 % CLAIM"}}) {
    PlayerPrefs::SetFloat(MyPlayerPrefs::PlayerFill, c.stored);
    win();
    EXPECT_FLOAT_EQ(MyPlayerPrefs::getPlayerFill(), c.after) << c.stored;
    EXPECT_EQ(unlock->claimText->text, c.text) << c.stored;
  }
}

}  // namespace
