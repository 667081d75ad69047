#include "flow/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_fixture.h"
#include "ads/max_ad_manager.h"
#include "flow/game_play_manager.h"
#include "flow/level_complete_anim.h"
#include "platform/particles.h"
#include "platform/prefs.h"
#include "platform/render_world.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/spline.h"
#include "platform/toast.h"
#include "race/cameramovement.h"
#include "race/player_controller.h"
#include "race/quarn_manager.h"
#include "race/race_context_fixture.h"
#include "scenes/level_builder.h"
#include "scenes/race_hud.h"
#include "state/level_behaiour.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

constexpr const char* kRace = "ScreensRace";

class RaceScreens : public flurry::testing::AdsFixture {
 protected:
  std::vector<std::string> savedBuildList;

  void SetUp() override {
    AdsFixture::SetUp();
    AdSandbox::setHeadless(true);
    RenderWorld::install();
    ASSERT_TRUE(PlayerPrefs::open((dir / "prefs.db").string()));
    RaceRequest::clear();
    savedBuildList = SceneManager::buildList();
    // Three level scenes after the three that come first.
    SceneManager::setBuildList({"Startup", "GamePlay", "Third", "Level 1", "Level 2", "Level 3"});
    // Stand-ins unless the game has registered its own.
    for (const char* name : {"GamePlay", "Lobby"})
      if (!SceneManager::hasScene(name)) SceneManager::registerScene(name, [](Scene&) {});
    SceneManager::registerScene(kRace, [](Scene&) { GameObject::create("raceThing"); });
    SceneManager::LoadScene(kRace);
    e.flushSceneLoads();
  }
  void TearDown() override {
    SceneManager::setBuildList(savedBuildList);
    RaceRequest::clear();
    Time::timeScale = 1;
    PlayerPrefs::close();
    AdsFixture::TearDown();
  }

  ui* makeUi(Text** counter = nullptr) {
    GameObject* g = GameObject::create("Screens");
    auto* u = g->AddComponent<ui>();
    u->earningText = GameObject::create("Coins", g->transform())->AddComponent<Text>();
    if (counter) *counter = u->earningText.get();
    return u;
  }
  /// Waits out the loading screen; returns the scene it left active.
  std::string afterLoad() {
    run(1.5);
    return SceneManager::GetActiveScene()->name();
  }
  static GameObject* named(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (Transform* c : root->transform()->children())
      if (GameObject* g = named(c->gameObject(), name)) return g;
    return nullptr;
  }
  static Button* button(const Ref<GameObject>& panel, const std::string& name) {
    GameObject* g = named(panel.get(), name);
    return g ? g->GetComponent<Button>() : nullptr;
  }
};

// A fresh install starts with 500; a balance that was spent down to 0 is no fresh install.
TEST_F(RaceScreens, StartingCoinsOnlyOnAStoreWithoutABalance) {
  struct Case {
    const char* name;
    int stored;  // -1: absent
    const char* shows;
  };
  for (const Case& c : {Case{"fresh", -1, "$500"}, Case{"spent out", 0, "$0"}, Case{"saved", 1234, "$1234"}}) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::deleteAll();
    if (c.stored >= 0) MyPlayerPrefs::setCoins(c.stored);
    Text* counter = nullptr;
    ui* u = makeUi(&counter);
    frame();
    EXPECT_EQ(counter->text, c.shows);
    Destroy(u->gameObject());
    frame();
  }
  Text* counter = nullptr;
  ui* u = makeUi(&counter);
  frame();
  u->DetuctEarning(234);
  EXPECT_EQ(counter->text, "$1000");
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 1000);
}

// Skipping a level marks the next one reached and selects it, wrapping to 0 after the last.
TEST_F(RaceScreens, NextLevelWrapsAfterTheLastAndOpensTheRaceScene) {
  struct Case {
    int from, to;
  };
  for (const Case& c : {Case{0, 1}, Case{2, 0}}) {
    SCOPED_TRACE(c.from);
    MyPlayerPrefs::setSelectedLevel(c.from);
    MyPlayerPrefs::setOwnLevel(c.to, 0);
    makeUi()->nextlevel();
    EXPECT_EQ(MyPlayerPrefs::getSelectedLevel(), c.to);
    EXPECT_EQ(MyPlayerPrefs::getOwnLevel(c.to), 1);
    EXPECT_EQ(afterLoad(), "GamePlay");
    SceneManager::LoadScene(kRace);
    e.flushSceneLoads();
  }
}

TEST_F(RaceScreens, TransitionsReopenTheRaceOrLeaveForTheLobby) {
  struct Case {
    const char* name;
    bool tutorial;
    void (*step)(ui&);
    const char* lands;  // "" : stays without loading
  };
  const Case cases[] = {
      {"lobby after the tutorial", true, [](ui& u) { u.Lobby(); }, kRace},
      {"lobby", false, [](ui& u) { u.Lobby(); }, "Lobby"},
      {"restart", false, [](ui& u) { u.restartlevel(); }, kRace},
      {"next after the tutorial", true, [](ui& u) { u.next(); }, kRace},
      {"next otherwise", false, [](ui& u) { u.next(); }, ""},
      {"home", false, [](ui& u) { u.home(); }, kRace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject::create("Race")->AddComponent<RaceContext>()->showLostPanel();  // a lost panel froze the race
    RaceRequest::open({RaceMode::Hurdles});
    ui* u = makeUi();
    u->isTutorial = c.tutorial;
    c.step(*u);
    if (*c.lands == 0) {
      EXPECT_FALSE(SceneLoader::isLoading());
      Destroy(u->gameObject());
      continue;
    }
    EXPECT_TRUE(SceneLoader::isLoading());
    EXPECT_EQ(afterLoad(), c.lands);
    if (std::string(c.name) == "home") EXPECT_FALSE(GamePlayManager::isBossMode() || GamePlayManager::isHurdlesMode());
    else EXPECT_FLOAT_EQ(Time::timeScale, 1);
    Time::timeScale = 1;
    RaceRequest::clear();
    SceneManager::LoadScene(kRace);
    e.flushSceneLoads();
  }
}

// The lost panel's skip: no video, no skip (the ad service says so and nothing changes); with
// ads switched off remotely it skips at once, unfreezing the race.
TEST_F(RaceScreens, SkipLevelNeedsAWatchedVideoUnlessAdsAreOff) {
  writeSettings(0.0f);
  MaxAdManager* ads = GameObject::create("Ads")->AddComponent<MaxAdManager>();
  run(8.5);
  MyPlayerPrefs::setSelectedLevel(1);
  RaceHud hud = buildRaceHud();
  frame();
  hud.gamelost->SetActive(true);
  test::makeRaceContext()->showLostPanel();
  Button* skip = button(hud.gamelost, "SkipLevelButton");
  ASSERT_NE(skip, nullptr);
  ASSERT_TRUE(skip->click());
  run(0.5);
  EXPECT_EQ(Toast::current(), "No Video Available!");
  EXPECT_EQ(MyPlayerPrefs::getSelectedLevel(), 1);
  EXPECT_FALSE(SceneLoader::isLoading());
  EXPECT_FLOAT_EQ(Time::timeScale, 0);

  ads->disableAllAds36 = true;
  ASSERT_TRUE(skip->click());
  EXPECT_EQ(Toast::current(), "Reward Granted!");
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  EXPECT_EQ(MyPlayerPrefs::getSelectedLevel(), 2);
  EXPECT_EQ(afterLoad(), "GamePlay");
}

// The rewarded skip on the last level of the list starts the list again at level 0.
TEST_F(RaceScreens, SkippingTheLastLevelWrapsToTheFirst) {
  GameObject::create("Ads")->AddComponent<MaxAdManager>()->disableAllAds36 = true;
  PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
  MyPlayerPrefs::setSelectedLevel(2);
  RaceHud hud = buildRaceHud();
  frame();
  hud.gamelost->SetActive(true);
  test::makeRaceContext()->showLostPanel();
  ASSERT_TRUE(button(hud.gamelost, "SkipLevelButton")->click());
  EXPECT_EQ(Toast::current(), "Reward Granted!");
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  EXPECT_EQ(MyPlayerPrefs::getSelectedLevel(), 0);
  EXPECT_EQ(afterLoad(), "GamePlay");
}

// The panels reach the rig, start hidden, and their buttons lead where their names say.
TEST_F(RaceScreens, HudPanelsAndTheirButtons) {
  GameObject* rigObject = GameObject::create("Rig");
  auto* rig = rigObject->AddComponent<cameramovement>();
  RaceHud hud = buildRaceHud(nullptr, rig);
  ASSERT_TRUE(hud.screens && hud.countdown && hud.coinText && hud.timerText);
  EXPECT_EQ(rig->won.get(), hud.won.get());
  EXPECT_EQ(rig->gamelost.get(), hud.gamelost.get());
  EXPECT_EQ(rig->gamelostdefeat.get(), hud.gamelostdefeat.get());
  EXPECT_EQ(rig->wondefeat.get(), hud.wondefeat.get());
  EXPECT_EQ(ui::instance.get(), hud.screens.get());
  EXPECT_EQ(QuarnManager::instance.get(), hud.countdown.get());
  for (const Ref<GameObject>& p : {hud.won, hud.gamelost, hud.gamelostdefeat, hud.wondefeat, hud.tutorialDone, hud.timeOutPanel})
    EXPECT_FALSE(p->activeSelf()) << p->name;
  frame();
  EXPECT_EQ(hud.coinText->text, "$500");
  EXPECT_EQ(hud.countdown->timer.get(), hud.timerText.get());
  EXPECT_EQ(hud.countdown->timeOutPanel.get(), hud.timeOutPanel.get());

  for (const char* b : {"NextButton", "HomeButton", "LobbyButton", "DoubleCoinsButton"})
    EXPECT_NE(button(hud.won, b), nullptr) << b;
  for (const char* b : {"RestartButton", "SkipLevelButton", "HomeButton"}) EXPECT_NE(button(hud.gamelost, b), nullptr) << b;
  for (const char* b : {"RestartButton", "HomeButton"}) EXPECT_NE(button(hud.gamelostdefeat, b), nullptr) << b;
  for (const char* b : {"NextButton", "HomeButton"}) EXPECT_NE(button(hud.wondefeat, b), nullptr) << b;
  EXPECT_NE(button(hud.tutorialDone, "ContinueButton"), nullptr);
  // The lobby is open; the doubled coins are too (a video, here none: the toast says so).
  hud.won->SetActive(true);
  EXPECT_TRUE(button(hud.won, "LobbyButton")->interactable);
  EXPECT_TRUE(button(hud.won, "DoubleCoinsButton")->click());

  // The time-out panel's reward with ads switched off.
  GameObject::create("Ads")->AddComponent<MaxAdManager>()->disableAllAds36 = true;
  hud.timeOutPanel->SetActive(true);
  ASSERT_TRUE(test::makeRaceContext()->clockRanOut());
  ASSERT_TRUE(button(hud.timeOutPanel, "MoreTimeButton")->click());
  EXPECT_FALSE(hud.timeOutPanel->activeSelf());
  EXPECT_FLOAT_EQ(hud.countdown->RemainingTime, 100);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);

  // After a won race (past the character offer) the next button reopens the race scene (the
  // next level is stored already).
  ASSERT_TRUE(button(hud.won, "NoThanksButton")->click());
  ASSERT_TRUE(button(hud.won, "NextButton")->click());
  EXPECT_EQ(afterLoad(), kRace);
}

// The end path: each marker crossed shrinks the player's win ball a step and throws confetti;
// with five markers of 0.27032766 a ball of scale 1 is used up at the fourth and stops there.
TEST_F(RaceScreens, EndPathMarkersShrinkTheWinBallUntilItStops) {
  GameObject* root = LevelBuilder::build(LevelBuilder::fallback(), "Layout");
  root->SetActive(true);
  LevelCompleteAnim* end = root->GetComponent<LevelBehaiour>()->levelCompleteAnim;
  ASSERT_NE(end, nullptr);
  const auto& markers = end->splinePath->triggerGroups[0].triggers;
  ASSERT_EQ(markers.size(), 5u);

  auto* player = GameObject::create("Player")->AddComponent<PLayerController>();
  player->setEnabled(false);
  player->currentAnimBallScale = Vector3::one();
  GameObject* ball = GameObject::create("WinBall");
  auto* follower = ball->AddComponent<SplineFollower>();
  follower->spline = end->splinePath;
  follower->followSpeed = 8.0f;
  test::makeRaceContext()->winBall = [b = Ref<GameObject>(ball)](bool) { return b.get(); };

  int particlesSeen = 0;
  for (int i = 0; i < 600 && follower->follow; ++i) {
    frame();
    particlesSeen = std::max(particlesSeen, e.system<Particles>().aliveCount());
  }
  EXPECT_FALSE(follower->follow) << "stopped";
  EXPECT_GT(follower->percent(), markers[3].position);
  EXPECT_LT(follower->percent(), markers[4].position);
  EXPECT_LE(player->currentAnimBallScale.x, 0.0f);
  EXPECT_NEAR(player->currentAnimBallScale.x, 1.0f - 4 * 0.27032766f, 1e-5f);
  EXPECT_EQ(ball->transform()->localScale, Vector3::zero());
  EXPECT_GT(particlesSeen, 0);
}

}  // namespace
