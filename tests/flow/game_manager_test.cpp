/*
 * Drives the hub frame by frame against a sandboxed ad network and checks which panels show, which
 * toast appears and how often a reward is granted. The fixture prepares only the sandbox and a
 * preferences file; a test builds its own hub, and one that never calls bootAds runs with no ad
 * service. Rewards travel as a callback that raises a counter, so a late or double grant shows up
 * as a wrong total. The last test uses the hub HubPanels builds and finds its buttons by object
 * name.
 */
#include "flow/game_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_fixture.h"
#include "ads/max_ad_manager.h"
#include "flow/demo_toast.h"
#include "flow/hub_panels.h"
#include "items/color_profile.h"
#include "items/player_profile.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

constexpr const char* kNoVideo = "No Video Available!";

class GameManagerTest : public flurry::testing::AdsFixture {
 protected:
  GameManager* hub = nullptr;
  MaxAdManager* ads = nullptr;
  // Not reset inside a test, so the expected values are running totals.
  int granted = 0;

  void SetUp() override {
    AdsFixture::SetUp();
    AdSandbox::setHeadless(true);
    ASSERT_TRUE(PlayerPrefs::open((dir / "prefs.db").string()));
  }
  // The time scale is global and two tests set it to 0, so it is put back for the next one. The
  // preferences are closed before the base cleans up the folder they lie in.
  void TearDown() override {
    Time::timeScale = 1;
    PlayerPrefs::close();
    AdsFixture::TearDown();
  }

  /// A hub with its toast, two sliding offers and the two curtains, all hidden.
  GameManager* makeHub() {
    GameObject* go = GameObject::create("Hub");
    go->AddComponent<DemoToast>();
    GameManager* gm = go->AddComponent<GameManager>();
    // Fills the hub's fields through references, so one helper wires both offers. The body is a
    // child of the parent, so hiding the parent is enough to hide both.
    auto offer = [go](const char* name, Ref<CanvasGroup>& parent, Ref<Transform>& body) {
      GameObject* p = GameObject::create(name, go->transform());
      parent = p->AddComponent<CanvasGroup>();
      body = GameObject::create("Body", p->transform())->transform();
      p->SetActive(false);
    };
    offer("FreeCoins", gm->adPanelParent, gm->adPanel);
    offer("SkipLevel", gm->skipAdPanelParent, gm->skipAdPanel);
    gm->adLoadingPanel = GameObject::create("AdCurtain", go->transform());
    gm->watchAdLoadingPanel = GameObject::create("WatchCurtain", go->transform());
    gm->adLoadingPanel->SetActive(false);
    gm->watchAdLoadingPanel->SetActive(false);
    return gm;
  }
  /// The ad service past its start-up, every first load answered.
  void bootAds(float fill) {
    writeSettings(fill, 1.0f, 3.0f, 2.0f);
    ads = GameObject::create("Ads")->AddComponent<MaxAdManager>();
    run(8.5);
  }
  // Captures the fixture, and the hub keeps the last reward it was given, so the callback must not
  // be run once the test is over.
  std::function<void()> grant() {
    return [this] { ++granted; };
  }
};

TEST_F(GameManagerTest, EveryHubMarksLevelZeroReachedAndASecondOneRemovesItself) {
  EXPECT_EQ(MyPlayerPrefs::getOwnLevel(0), 0);
  GameManager* first = makeHub();
  EXPECT_EQ(GameManager::instance.get(), first);
  EXPECT_EQ(MyPlayerPrefs::getOwnLevel(0), 1);
  ASSERT_TRUE(first->playerProfile && first->colorProfile && first->levelNumberManager);
  EXPECT_GE(first->playerProfile->playerData.size(), 6u);
  EXPECT_GE(first->colorProfile->colorData.size(), 8u);

  // Clears the mark the first hub left; otherwise the 1 read below would prove nothing about the
  // second hub.
  MyPlayerPrefs::setOwnLevel(0, 0);
  // Held by Ref, since the object is gone after the next frame and a plain pointer could not be
  // tested then.
  Ref<GameObject> second = makeHub()->gameObject();
  EXPECT_EQ(MyPlayerPrefs::getOwnLevel(0), 1);
  frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(GameManager::instance.get(), first);
}

// Closing while the body is still sliding in: the close starts from where the body is, runs to
// the end and hides the panel; the slide-in never resumes. The skip offer also slides over a
// frozen race (the lost panel sets time scale 0).
TEST_F(GameManagerTest, ClosingASlidingOfferMidSlideTakesOverFromWhereItIs) {
  struct Case {
    const char* name;
    void (*show)(GameManager&);
    void (*close)(GameManager&);
    bool skipOffer;
    float timeScale;
  };
  const Case cases[] = {
      {"free coins", [](GameManager& g) { g.showAdPanel(); }, [](GameManager& g) { g.closeAdPanel(); }, false, 1.0f},
      {"skip level, frozen", [](GameManager& g) { g.showSkipLevelAdPanel(); },
       [](GameManager& g) { g.closeSkipLevelAdPanel(); }, true, 0.0f},
  };
  hub = makeHub();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At scale 0 the slide can only move if it ignores the time scale.
    Time::timeScale = c.timeScale;
    CanvasGroup* parent = (c.skipOffer ? hub->skipAdPanelParent : hub->adPanelParent).get();
    Transform* body = (c.skipOffer ? hub->skipAdPanel : hub->adPanel).get();
    c.show(*hub);
    EXPECT_TRUE(parent->gameObject()->activeSelf());
    EXPECT_TRUE(parent->interactable && parent->blocksRaycasts);
    EXPECT_FLOAT_EQ(body->localPosition.y, GameManager::kPanelOffY);
    run(0.2);
    const float mid = body->localPosition.y;
    // The body must be well away from both ends, or a close that jumped to one of them first would
    // look the same as one that takes over from here.
    ASSERT_GT(mid, 100.0f);
    ASSERT_LT(mid, GameManager::kPanelOffY - 100.0f);

    c.close(*hub);
    EXPECT_FALSE(parent->interactable || parent->blocksRaycasts) << "lets go of the pointer at once";
    float last = mid;
    // A slide-in still running would pull the body down towards 0, so the height may never drop
    // from one frame to the next.
    for (int i = 0; i < 20; ++i) {
      frame();
      EXPECT_GE(body->localPosition.y, last) << "frame " << i;
      last = body->localPosition.y;
    }
    run(0.2);
    EXPECT_FLOAT_EQ(body->localPosition.y, GameManager::kPanelOffY);
    EXPECT_FALSE(parent->gameObject()->activeSelf());
    EXPECT_FALSE(body->gameObject()->activeSelf());

    c.show(*hub);  // and it comes back in from the top, all the way
    run(0.5);
    EXPECT_NEAR(body->localPosition.y, 0.0f, 1e-3f);
    c.close(*hub);
    run(0.5);
  }
}

TEST_F(GameManagerTest, RewardBeforeAnyOfferDoesNothingAndGrantsAtOnceWithoutAds) {
  hub = makeHub();
  hub->callRewardFunc();
  EXPECT_EQ(Toast::current(), "");

  // No ad service at all: granted on the spot, no curtain.
  hub->ShowRewardedAd(grant());
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(Toast::current(), GameManager::kRewardGranted);
  // One frame is enough for the curtain to appear when a video is on its way, so a curtain missing
  // here was never raised.
  frame();
  EXPECT_FALSE(hub->watchAdLoadingPanel->activeSelf());

  // Ads switched off remotely: the same, and no video is shown.
  bootAds(1.0f);
  // The first loads were answered before the switch is thrown, so the zero shown count below comes
  // from the switch and not from a lack of ads.
  ads->disableAllAds36 = true;
  Toast::dismiss();
  hub->ShowRewardedAd(grant());
  EXPECT_EQ(granted, 2);
  EXPECT_EQ(Toast::current(), GameManager::kRewardGranted);
  run(5);
  EXPECT_EQ(sandbox().shownCount(AdFormat::Rewarded), 0);
  EXPECT_EQ(granted, 2);

  // The last reward stays: each call runs it again.
  hub->callRewardFunc();
  EXPECT_EQ(granted, 3);
}

TEST_F(GameManagerTest, RewardedOfferGrantsOnceTheVideoIsWatched) {
  bootAds(1.0f);
  hub = makeHub();
  hub->ShowRewardedAd(grant());
  EXPECT_EQ(granted, 0);
  frame();
  EXPECT_TRUE(hub->watchAdLoadingPanel->activeSelf());
  // The checks fall at about 0.55 seconds, when the video is up, 0.65, when the curtain has gone,
  // and 3.85, when the video has closed and paid.
  run(0.55);
  ASSERT_TRUE(sandbox().showingFullScreen()) << "the video was asked for";
  EXPECT_EQ(sandbox().showingFormat(), AdFormat::Rewarded);
  EXPECT_EQ(granted, 0);
  run(0.1);
  EXPECT_FALSE(hub->watchAdLoadingPanel->activeSelf());
  run(3.2);
  EXPECT_FALSE(sandbox().showingFullScreen());
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(Toast::current(), GameManager::kRewardGranted);
  run(20);
  EXPECT_EQ(granted, 1);
}

TEST_F(GameManagerTest, RewardedOfferWithoutAVideoSaysSoAndGrantsNothing) {
  bootAds(0.0f);
  hub = makeHub();
  hub->ShowRewardedAd(grant());
  run(1.0);
  EXPECT_EQ(Toast::current(), kNoVideo);
  EXPECT_FALSE(hub->watchAdLoadingPanel->activeSelf());
  run(10);
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(sandbox().shownCount(AdFormat::Rewarded), 0);
}

TEST_F(GameManagerTest, GameplayInterstitialRunsBehindItsCurtain) {
  bootAds(1.0f);
  hub = makeHub();
  Time::timeScale = 0;  // asked for over a frozen race too
  hub->ShowGamePlayInterstitial();
  frame();
  EXPECT_TRUE(hub->adLoadingPanel->activeSelf());
  // The curtain's wait has to run in real time; counted in scaled time it would never end here.
  run(0.55);
  EXPECT_EQ(sandbox().shownCount(AdFormat::Interstitial), 1);
  run(0.1);
  EXPECT_FALSE(hub->adLoadingPanel->activeSelf());
}

TEST_F(GameManagerTest, SmallPanelsShowAndTheNoAdNoticeFadesAway) {
  hub = makeHub();
  hub->notEnoughCoins = GameObject::create("NotEnough");
  hub->notEnoughCoins->SetActive(false);
  hub->showNotEnoughCoins();
  EXPECT_TRUE(hub->notEnoughCoins->activeSelf());
  hub->closeNotEnoughPanel();
  EXPECT_FALSE(hub->notEnoughCoins->activeSelf());

  GameObject* notice = GameObject::create("NoAd");
  hub->adNotAvailable = notice->AddComponent<CanvasGroup>();
  notice->SetActive(false);
  hub->showAdNotAvailable();
  EXPECT_TRUE(notice->activeSelf());
  // The notice grows from nothing to full size within 0.55 seconds at full alpha, then fades to 0
  // in the next 2.5.
  EXPECT_EQ(notice->transform()->localScale.x, 0.0f);
  run(0.55);
  EXPECT_NEAR(notice->transform()->localScale.x, 1.0f, 1e-4f);
  EXPECT_EQ(hub->adNotAvailable->alpha, 1.0f);
  run(2.5);
  EXPECT_NEAR(hub->adNotAvailable->alpha, 0.0f, 1e-4f);
}

}  // namespace

namespace {

// Finds an object by name below `root`, hidden ones included.
GameObject* findBelow(GameObject* root, const std::string& name) {
  // Depth first, and the first match wins, so a name used twice gives the object of the earlier
  // branch. `root` itself is not compared.
  for (Transform* ch : root->transform()->children()) {
    if (ch->gameObject()->name == name) return ch->gameObject();
    if (GameObject* g = findBelow(ch->gameObject(), name)) return g;
  }
  return nullptr;
}

Button* buttonBelow(GameObject* root, const std::string& name) {
  GameObject* g = findBelow(root, name);
  return g ? g->GetComponent<Button>() : nullptr;
}

}  // namespace

TEST_F(GameManagerTest, BuiltHubWiresItsPanelsAndButtons) {
  GameObject* canvas = UiBuilder::canvas("Race UI");
  hub = HubPanels::build(canvas);
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(HubPanels::build(canvas), hub) << "a second build hands back the live hub";
  ASSERT_TRUE(DemoToast::instance);
  for (const char* name : {"OkButton", "FreeCoinsButton", "CloseFreeCoinsButton", "SkipLevelButton", "CloseSkipButton"})
    EXPECT_NE(buttonBelow(canvas, name), nullptr) << name;
  frame();
  for (const char* name : {"NotEnoughCoinsPanel", "AdNotAvailable", "FreeCoinsPanel", "SkipLevelPanel", "AdLoadingPanel",
                           "WatchAdLoadingPanel", "UnlockItemPanel"}) {
    GameObject* panel = findBelow(canvas, name);
    ASSERT_NE(panel, nullptr) << name;
    EXPECT_FALSE(panel->activeSelf()) << name << " starts hidden";
  }

  hub->showNotEnoughCoins();
  ASSERT_TRUE(buttonBelow(canvas, "OkButton")->click());
  EXPECT_FALSE(hub->notEnoughCoins->activeSelf());

  // Free coins with no ad service: paid at once, counter refreshed, the offer slides away.
  int refreshed = 0;
  hub->onCoinsChanged = [&refreshed] { ++refreshed; };
  // From a known balance the total must be 100 plus kFreeCoins right after the click, with no
  // frame in between, because without an ad service the reward is paid inside the call.
  MyPlayerPrefs::setCoins(100);
  hub->showAdPanel();
  run(0.5);
  ASSERT_TRUE(buttonBelow(canvas, "FreeCoinsButton")->click());
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 100 + HubPanels::kFreeCoins);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(Toast::current(), GameManager::kRewardGranted);
  run(0.5);
  EXPECT_FALSE(findBelow(canvas, "FreeCoinsPanel")->activeSelf());

  // Skip level through a watched video.
  bootAds(1.0f);
  // The ad service came up after the hub was built, so the hub has to find it when the offer is
  // taken.
  int skipped = 0;
  hub->onLevelSkipped = [&skipped] { ++skipped; };
  hub->showSkipLevelAdPanel();
  run(0.5);
  ASSERT_TRUE(buttonBelow(canvas, "SkipLevelButton")->click());
  run(1.0);
  EXPECT_EQ(skipped, 0) << "not before the video is over";
  run(3.0);
  EXPECT_EQ(skipped, 1);
  run(0.5);
  EXPECT_FALSE(findBelow(canvas, "SkipLevelPanel")->activeSelf());

  // Offered again after a grant, to check that closing it by its button pays nothing: the count
  // stays at 1.
  hub->showSkipLevelAdPanel();
  run(0.5);
  ASSERT_TRUE(buttonBelow(canvas, "CloseSkipButton")->click());
  run(0.5);
  EXPECT_FALSE(findBelow(canvas, "SkipLevelPanel")->activeSelf());
  EXPECT_EQ(skipped, 1);
}
