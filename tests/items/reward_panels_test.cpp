// The result screens' reward components: each offer grants at once with ads switched off
// remotely, and nothing without a watched video.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/ads_fixture.h"
#include "ads/max_ad_manager.h"
#include "flow/hub_panels.h"
#include "items/complete_reward.h"
#include "items/failreward.h"
#include "items/free_coins_ad_reward.h"
#include "items/rewardcoins.h"
#include "platform/prefs.h"
#include "platform/toast.h"
#include "platform/ui.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

// Drives three reward offers and the fail panel directly through their components. SetUp opens a
// store in the base fixture's directory, then builds the hub panels and one ad manager, whose
// disableAllAds36 switch decides whether an offer is refused or granted. Offers are judged by the
// stored balance and the current toast, the fail panel by which of its two children is active.
class RewardPanels : public flurry::testing::AdsFixture {
 protected:
  MaxAdManager* ads = nullptr;
  void SetUp() override {
    AdsFixture::SetUp();
    AdSandbox::setHeadless(true);
    writeSettings(0.0f);
    ASSERT_TRUE(PlayerPrefs::open((dir / "prefs.db").string()));
    HubPanels::build();
    ads = GameObject::create("Ads")->AddComponent<MaxAdManager>();
    run(3.0);
  }
  void TearDown() override {
    // The store's file lies in the base fixture's directory, so it is closed before the base tears
    // down.
    PlayerPrefs::close();
    AdsFixture::TearDown();
  }
};

TEST_F(RewardPanels, EachOfferGrantsAtOnceWithAdsOffAndNothingWithoutAVideo) {
  GameObject* host = GameObject::create("Panel");
  auto* gift = host->AddComponent<rewardcoins>();
  int afterGift = 0;
  gift->onRewardedComplete = [&] { ++afterGift; };
  auto* free = host->AddComponent<FreeCoinsAdReward>();
  free->coinsToGive = 250;
  auto* complete = host->AddComponent<Complete_reward>();
  complete->rewardXbtn = GameObject::create("DoubleButton", host->transform());
  complete->completetext = UiBuilder::text(UiBuilder::canvas("C", 1), "Coins", {0.5f, 0.5f}, {10, 10}, {}, "500");
  struct Offer {
    const char* name;
    std::function<void()> take;
    int coins;
  };
  const std::vector<Offer> offers = {
      {"rewardcoins", [&] { gift->ShowRewardedAd(); }, rewardcoins::kCoins},
      {"FreeCoinsAdReward", [&] { free->adButtonClicked(); }, 250},
      {"Complete_reward", [&] { complete->ShowRewardedAd(); }, Complete_reward::kRewardCoins},
  };
  for (const Offer& o : offers) {
    MyPlayerPrefs::setCoins(100);
    ads->disableAllAds36 = false;
    o.take();
    run(1.0);
    EXPECT_EQ(MyPlayerPrefs::getCoins(), 100) << o.name << ": no video, no coins";
    EXPECT_EQ(Toast::current(), "No Video Available!") << o.name;
    ads->disableAllAds36 = true;
    // No frame runs between this call and the checks, so the grant has to happen inside the call:
    // for FreeCoinsAdReward the balance goes from 100 to 350.
    o.take();
    EXPECT_EQ(MyPlayerPrefs::getCoins(), 100 + o.coins) << o.name;
    EXPECT_EQ(Toast::current(), "Reward Granted!") << o.name;
  }
  // The gift was taken twice, so a count of one shows that the refused take never fired the
  // callback.
  EXPECT_EQ(afterGift, 1);
  EXPECT_EQ(complete->completetext->text, "1000");
  EXPECT_FALSE(complete->rewardXbtn->activeSelf());
}

TEST_F(RewardPanels, TheFailPanelShowsTheTutorialLookUntilTheTutorialIsDone) {
  GameObject* panel = GameObject::create("Lost");
  // Hidden while it is wired up, so the component first shows with both children in place.
  panel->SetActive(false);
  auto* fail = panel->AddComponent<failreward>();
  fail->tutorialObject = GameObject::create("Tutorial", panel->transform());
  fail->noTutorialObject = GameObject::create("Plain", panel->transform());
  for (int done : {0, 1}) {
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, done);
    panel->SetActive(true);
    EXPECT_EQ(fail->tutorialObject->activeSelf(), done == 0);
    EXPECT_EQ(fail->noTutorialObject->activeSelf(), done == 1);
    // Hiding the panel makes the next SetActive(true) a real showing, which must read the changed
    // flag again.
    panel->SetActive(false);
  }
}

}  // namespace
