// The item shop and its pickers: the coin label, buying, videos towards a character, the
// preview highlight, and the colour grid, each over a real store file.
#include "items/player_menu_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_fixture.h"
#include "ads/max_ad_manager.h"
#include "flow/game_manager.h"
#include "flow/hub_panels.h"
#include "items/character_button.h"
#include "items/character_selection.h"
#include "items/color_button.h"
#include "items/color_profile.h"
#include "items/color_selection.h"
#include "items/player_profile.h"
#include "items/shop_coin_button_behaviour.h"
#include "items/unlock_item_watch_ad.h"
#include "platform/prefs.h"
#include "platform/toast.h"
#include "platform/ui.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

// Characters of the shipped list the cases lean on (the list's own comment gives the mix).
constexpr int kCoinOnly = 1;   // 1000 coins, no videos
constexpr int kVideoOnly = 2;  // 0 coins, 2 videos
constexpr int kThreeVideos = 3;  // 2500 coins or 3 videos

class ShopTest : public flurry::testing::AdsFixture {
 protected:
  PlayerMenuManager* shop = nullptr;
  GameManager* hub = nullptr;

  void SetUp() override {
    AdsFixture::SetUp();
    AdSandbox::setHeadless(true);
    ASSERT_TRUE(PlayerPrefs::open((dir / "prefs.db").string()));
    ColorSelection::playerMaterial.reset();
    ColorSelection::currentColor = 0;
  }
  void TearDown() override {
    ColorSelection::playerMaterial.reset();
    ColorSelection::currentColor = 0;
    PlayerPrefs::close();
    AdsFixture::TearDown();
  }
  /// Ads switched off remotely: every rewarded offer grants at once.
  void adsOff() { GameObject::create("Ads")->AddComponent<MaxAdManager>()->disableAllAds36 = true; }

  /// The shop as the race scene has it: the hub, one preview model per character, the shop's
  /// hidden buttons and its select / buy / video buttons; started (its first frame run).
  void openShop() {
    hub = HubPanels::build();
    GameObject* canvas = UiBuilder::canvas("Canvas", 10);
    GameObject* models = GameObject::create("Models");
    for (int i = 0; i < 7; ++i) GameObject::create("Model" + std::to_string(i), models->transform());
    GameObject* items = UiBuilder::rect(canvas, "Items", {0.5f, 0.5f}, {10, 10});
    GameObject* templ = UiBuilder::rect(items, "Template", {0.5f, 0.5f}, {10, 10});
    auto* ob = templ->AddComponent<ObjectButtonBehaviour>();
    ob->thisButton = UiBuilder::button(templ, "Face", {0.5f, 0.5f}, {10, 10}, {}, "", Color::white());
    templ->SetActive(false);
    shop = GameObject::create("Shop")->AddComponent<PlayerMenuManager>();
    shop->playerParent = models->transform();
    shop->buttonTemplate = templ;
    shop->playerScroll = items->transform();
    shop->selectButton = UiBuilder::button(canvas, "SelectButton", {0.5f, 0.5f}, {10, 10}, {}, "", Color::white());
    shop->buyButton = UiBuilder::button(canvas, "BuyButton", {0.5f, 0.5f}, {10, 10}, {}, "", Color::white());
    shop->adButtonFreeCoins = UiBuilder::button(canvas, "WatchToUnlockButton", {0.5f, 0.5f}, {10, 10}, {}, "", Color::white());
    frame();
  }
  int state(int i) const { return shop->playerButtons[size_t(i)]->state; }
  bool notEnoughShown() const { return hub->notEnoughCoins && hub->notEnoughCoins->activeSelf(); }
};

TEST(ShopCoinLabel, AbbreviatesLargeBalances) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "0"},        {9999, "9999"},     {10000, "10K"}, {12345, "12.3K"}, {999999, "1000K"},
      {1000000, "1M"}, {2550000, "2.6M"}, {-1500, "-1500"}, {-20000, "-20000"},
  };
  for (const auto& [coins, label] : cases) EXPECT_EQ(ShopCoinButtonBehaviour::FormatNumberAbbreviated(coins), label) << coins;
}

TEST_F(ShopTest, CharacterZeroIsOwnedAfterEveryShopStart) {
  MyPlayerPrefs::setOwnPlayer(0, 0);
  openShop();
  EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(0), 1);
  EXPECT_EQ(state(0), ObjectButtonBehaviour::kSelected);
  // The shop's own buttons stay hidden: the picker's are the ones a player sees.
  for (const auto& b : shop->playerButtons) EXPECT_FALSE(b->gameObject()->activeSelf());
  Destroy(shop->gameObject());
  frame();
  MyPlayerPrefs::setOwnPlayer(0, 0);
  openShop();
  EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(0), 1);
}

TEST_F(ShopTest, BuyingCostsExactlyThePriceAndOneCoinShortChangesNothing) {
  const int price = PlayerMenuManager::data(kCoinOnly)->playerPrice;
  MyPlayerPrefs::setCoins(price - 1);
  openShop();
  shop->setPlayer(kCoinOnly);
  EXPECT_TRUE(shop->buyButton->gameObject()->activeSelf());
  shop->buyButtonClicked();
  EXPECT_TRUE(notEnoughShown());
  EXPECT_EQ(MyPlayerPrefs::getCoins(), price - 1);
  EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(kCoinOnly), 0);
  EXPECT_EQ(MyPlayerPrefs::getSelectedPlayer(), 0);

  hub->closeNotEnoughPanel();
  MyPlayerPrefs::setCoins(price);
  shop->buyButtonClicked();
  EXPECT_FALSE(notEnoughShown());
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 0);
  EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(kCoinOnly), 1);
  EXPECT_EQ(MyPlayerPrefs::getSelectedPlayer(), kCoinOnly);
  EXPECT_EQ(state(kCoinOnly), ObjectButtonBehaviour::kSelected);
  EXPECT_EQ(state(0), ObjectButtonBehaviour::kOwned);
}

TEST_F(ShopTest, ThreeVideosOwnACharacterAndLeaveTheCoinsAlone) {
  ASSERT_EQ(PlayerMenuManager::data(kThreeVideos)->watchAdUnlock, 3);
  MyPlayerPrefs::setCoins(120);
  openShop();
  shop->setPlayer(kThreeVideos);
  for (int watched = 1; watched <= 2; ++watched) {
    shop->unlockAdWatched();
    EXPECT_EQ(MyPlayerPrefs::getTireAd(kThreeVideos), watched);
    EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(kThreeVideos), 0);
    EXPECT_EQ(MyPlayerPrefs::getCoins(), 120);
  }
  shop->unlockAdWatched();
  EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(kThreeVideos), 1);
  EXPECT_EQ(MyPlayerPrefs::getSelectedPlayer(), kThreeVideos);
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 120);
  EXPECT_EQ(MyPlayerPrefs::getTireAd(kThreeVideos), 3);
}

// A video counts only towards a locked character sold for videos: a coin-only or an owned one
// on preview gets nothing (a first video would otherwise pay out a coin-only price and buy it).
TEST_F(ShopTest, AVideoCountsTowardsNothingButALockedVideoCharacter) {
  adsOff();
  MyPlayerPrefs::setCoins(50);
  openShop();
  auto* video = GameObject::create("Watch")->AddComponent<UnlockItemWatchAd>();
  for (int i : {kCoinOnly, 0}) {
    shop->setPlayer(i);
    EXPECT_FALSE(shop->previewTakesVideos()) << i;
    video->adButtonClicked();
    EXPECT_EQ(MyPlayerPrefs::getTireAd(i), 0) << i;
    EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(kCoinOnly), 0);
    EXPECT_EQ(MyPlayerPrefs::getCoins(), 50);
  }
  // A video-only character has nothing to buy with coins.
  shop->setPlayer(kVideoOnly);
  EXPECT_TRUE(shop->previewTakesVideos());
  EXPECT_FALSE(shop->buyButton->gameObject()->activeSelf());
  video->adButtonClicked();
  video->adButtonClicked();
  EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(kVideoOnly), 1);
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 50);
}

TEST_F(ShopTest, PreviewingLockedFourThenLockedSixMovesTheHighlight) {
  openShop();
  shop->setPlayer(4);
  EXPECT_EQ(state(4), ObjectButtonBehaviour::kLockedOnPreview);
  EXPECT_FALSE(shop->selectButton->gameObject()->activeSelf());
  shop->setPlayer(6);
  EXPECT_EQ(state(4), ObjectButtonBehaviour::kLocked);
  EXPECT_EQ(state(6), ObjectButtonBehaviour::kLockedOnPreview);
  EXPECT_EQ(shop->tempPrevLockedTire, 6);
  EXPECT_TRUE(shop->player[6]->activeSelf());
  EXPECT_FALSE(shop->player[4]->activeSelf());
  // Back on an owned character: the highlight goes.
  shop->setPlayer(0);
  EXPECT_EQ(state(6), ObjectButtonBehaviour::kLocked);
  EXPECT_EQ(shop->tempPrevLockedTire, -1);
}

// The picker counts through the shop's counter: it shows the videos the shop asks and owns the
// character only when the shop does.
TEST_F(ShopTest, ThePickerShowsAndCountsTheShopsVideos) {
  adsOff();
  openShop();
  GameObject* cell = GameObject::create("Cell");
  auto* b = cell->AddComponent<CharacterButton>();
  b->button = UiBuilder::button(UiBuilder::canvas("C", 1), "CharacterButton3", {0.5f, 0.5f}, {10, 10}, {}, "", Color::white());
  b->price = UiBuilder::text(b->button->gameObject(), "Price", {0.5f, 0.5f}, {10, 10}, {}, "");
  b->init(true, kThreeVideos);
  EXPECT_EQ(b->price->text, "0/3");
  ASSERT_TRUE(b->button->click());
  EXPECT_EQ(Toast::current(), "Reward Granted!");
  b->init(true, kThreeVideos);
  EXPECT_EQ(b->price->text, "1/3");
  EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(kThreeVideos), 0);
  b->init(true, kCoinOnly);
  EXPECT_EQ(b->price->text, "1000");
}

TEST_F(ShopTest, TheColourGridOwnsWhiteAndHasOneButtonPerColour) {
  const int colours = int(ColorProfile::shipped()->colorData.size());
  openShop();
  GameObject* canvas = UiBuilder::canvas("Grid", 1);
  GameObject* templ = UiBuilder::rect(canvas, "T", {0.5f, 0.5f}, {10, 10});
  auto* cb = templ->AddComponent<ColorButton>();
  cb->button = UiBuilder::button(templ, "Face", {0.5f, 0.5f}, {10, 10}, {}, "", Color::white());
  cb->price = UiBuilder::text(templ, "Price", {0.5f, 0.5f}, {10, 10}, {}, "");
  templ->SetActive(false);
  GameObject* holder = UiBuilder::rect(canvas, "Holder", {0.5f, 0.5f}, {10, 10});
  auto* grid = holder->AddComponent<ColorSelection>();
  grid->buttonTemplate = templ;
  grid->buttonsContainer = holder->transform();
  frame();
  EXPECT_EQ(MyPlayerPrefs::getOwnColor(0), 1);
  EXPECT_TRUE(grid->buttons.empty());
  run(0.6);
  ASSERT_EQ(int(grid->buttons.size()), colours);
  EXPECT_EQ(grid->buttons[3]->gameObject()->name, "ColorButton3");

  // Colour 1 costs 500: one coin short shows the panel, the price buys and picks it.
  const ColorProfileData& pink = ColorProfile::shipped()->colorData[1];
  MyPlayerPrefs::setCoins(pink.colorPrice - 1);
  ASSERT_TRUE(grid->buttons[1]->button->click());
  EXPECT_TRUE(notEnoughShown());
  EXPECT_EQ(MyPlayerPrefs::getOwnColor(1), 0);
  EXPECT_FALSE(ColorSelection::playerMaterial.has_value());
  MyPlayerPrefs::setCoins(pink.colorPrice);
  ASSERT_TRUE(grid->buttons[1]->button->click());
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 0);
  EXPECT_EQ(MyPlayerPrefs::getOwnColor(1), 1);
  EXPECT_EQ(ColorSelection::currentColor, 1);
  ASSERT_TRUE(ColorSelection::playerMaterial.has_value());
  EXPECT_EQ(ColorSelection::playerMaterial->r, pink.color.r);
  // A video colour reads "0/1".
  EXPECT_EQ(grid->buttons[2]->price->text, "0/1");
}

}  // namespace
