/*
 * Checks the Hurdles list from its lock rule and purchases to the race it opens. The usual path is
 * to put coins, unlocks or progress in the store, build the screens, step the first frame, open
 * the list, wait out its preview, centre a panel and click. Order matters: the first frame turns
 * stored values into lock states, so the store and the ads switch must be set before it. Playing a
 * level leaves a RaceRequest, which outlives a scene load and is cleared around each test. The
 * last fixture follows the same path in the real race scene.
 */
#include "extras/hurdles_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_fixture.h"
#include "ads/max_ad_manager.h"
#include "extras/hurdles_button.h"
#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "flow/hub_panels.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/ui.h"
#include "scenes/build_list.h"
#include "scenes/hurdles_panel.h"
#include "state/level_behaiour.h"
#include "state/level_manager.h"
#include "state/my_player_prefs.h"
#include "state/race_request.h"

using namespace flurry;

namespace {

using Level = HurdlesManager::Level;

// The race scene's Hurdles screens on a canvas of their own, over a store of the test's own.
class HurdlesTest : public flurry::testing::AdsFixture {
 protected:
  HurdlesManager* list = nullptr;
  GameObject* modeButton = nullptr;

  // The base fixture goes first, since the store is opened inside the directory it provides. A
  // leftover RaceRequest would look like a level started by the test at hand.
  void SetUp() override {
    AdsFixture::SetUp();
    ASSERT_TRUE(PlayerPrefs::open((dir / "prefs.db").string()));
    RaceRequest::clear();
  }
  void TearDown() override {
    RaceRequest::clear();
    PlayerPrefs::close();
    AdsFixture::TearDown();
  }

  /// Builds the screens as the race scene does; `levels` replaces the scene's levels, on the
  /// scene's panels (which stay six). Nothing has had its first frame yet.
  void build(std::vector<Level> levels = {}) {
    GameObject* canvas = UiBuilder::canvas("Canvas", 10);
    GameObject* menu = UiBuilder::fill(canvas, "MenuPanel");
    list = buildHurdlesPanel(canvas);
    modeButton = buildHurdlesButton(menu, list);
    if (levels.empty()) return;
    // The looks belong to panels already built, so they are copied over before the level list is
    // replaced. The loop stops at the shorter list: three levels take the looks of panels 0 to 2.
    for (size_t i = 0; i < levels.size() && i < list->levels.size(); ++i) {
      levels[i].lockedLook = list->levels[i].lockedLook;
      levels[i].openLook = list->levels[i].openLook;
    }
    list->levels = std::move(levels);
  }
  /// Builds and runs the first frame.
  void start(std::vector<Level> levels = {}) {
    build(std::move(levels));
    frame();
  }
  /// Opens the list and waits out the preview.
  void openList() {
    list->openHurdleLevels();
    run(2.0);
    ASSERT_FALSE(list->animatingModes);
  }
  /// Centres panel `i` and waits for the list to settle on it.
  void centre(int i) {
    list->scrollSnap->goToScreen(i);
    // The cap of 240 frames ends the wait if the list does not settle. The extra frame gives the
    // rest of the screen a step with the panel at rest.
    for (int n = 0; n < 240 && !list->scrollSnap->isSettled(); ++n) frame();
    frame();
    ASSERT_EQ(list->scrollSnap->currentPage(), i);
  }
  Button* named(const std::string& name) {
    GameObject* g = GameObject::Find(name);
    return g ? g->GetComponent<Button>() : nullptr;
  }
  // Looks at the whole parent chain, so an active object under a hidden panel counts as not shown,
  // and so does an empty reference.
  static bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
  static bool shown(const Ref<Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
  static int unlock(const std::string& name) { return MyPlayerPrefs::getHurdleUnlock(name); }
  // Flattens the store into one string, so that two snapshots can be compared to prove that a
  // refused purchase wrote nothing.
  static std::string stored() {
    std::string s;
    for (const PrefEntry& p : PlayerPrefs::entries())
      s += p.key + "=" + std::to_string(p.intValue) + "/" + std::to_string(p.floatValue) + "/" + p.stringValue + ";";
    return s;
  }
};

// Three levels: one free in the scene, two priced.
std::vector<Level> threeLevels() { return {{"Frost Bite", 0, false}, {"Snow Drift", 500, true}, {"Avalanche", 3000, true}}; }

TEST_F(HurdlesTest, TheLockRuleOpensSceneFreeBoughtAndAdsOffLevelsForGood) {
  struct Case {
    const char* what;
    std::vector<std::string> bought;  // unlocks stored before the scene opens
    bool adsOff;
    std::vector<bool> locked;  // after the first frame
  };
  const std::vector<Case> cases = {
      {"fresh: only the scene's free level", {}, false, {false, true, true}},
      {"a level bought earlier", {"Avalanche"}, false, {false, true, false}},
      {"ads switched off remotely", {}, true, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::deleteAll();
    for (const std::string& name : c.bought) MyPlayerPrefs::setHurdleUnlock(name, 1);
    MaxAdManager* ads = GameObject::create("Ads")->AddComponent<MaxAdManager>();
    ads->disableAllAds36 = c.adsOff;
    start(threeLevels());
    for (size_t i = 0; i < c.locked.size(); ++i) {
      EXPECT_EQ(list->levels[i].isLocked, c.locked[i]) << list->levels[i].name;
      // Opening is written back for levels that were free or opened by ads off too, not just for
      // bought ones; the last part of the test relies on it.
      EXPECT_EQ(unlock(list->levels[i].name), c.locked[i] ? 0 : 1) << "every open level's unlock is stored";
      EXPECT_EQ(list->levels[i].lockedLook->activeSelf(), c.locked[i]);
      EXPECT_EQ(list->levels[i].openLook->activeSelf(), !c.locked[i]);
    }
    Destroy(ads->gameObject());
    // Removing the list's parent takes the screens away with it, and the frame lets that happen
    // before the next pass builds objects of the same names.
    Destroy(list->gameObject()->transform()->parent()->gameObject());
    frame();
  }

  // Ads back on in a later run, with the scene's values fresh: what ads off opened stays open.
  MaxAdManager* ads = GameObject::create("Ads")->AddComponent<MaxAdManager>();
  // The store is not cleared here: the unlocks written in the ads-off case keep Snow Drift and
  // Avalanche open, though threeLevels marks them as locked.
  ads->disableAllAds36 = false;
  start(threeLevels());
  for (const Level& l : list->levels) EXPECT_FALSE(l.isLocked) << l.name;
}

TEST_F(HurdlesTest, TheFirstFrameShowsTheHintTheAnnouncementAndTheModeButtonsLock) {
  struct Case {
    int selected, played, introduced;
    bool gesture, announcement, modeOpen;
  };
  // In these rows the mode opens from selected level 1 on, the gesture also needs Hurdles
  // unplayed, and the announcement comes only at level 1 while not yet introduced. Level 2
  // unplayed, for example, gives the gesture but no announcement.
  const Case cases[] = {
      {0, 0, 0, false, false, false}, {1, 0, 0, true, true, true}, {1, 0, 1, true, false, true},
      {2, 0, 0, true, false, true},   {2, 1, 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.selected) + " played " + std::to_string(c.played) + " introduced " +
                 std::to_string(c.introduced));
    PlayerPrefs::deleteAll();
    MyPlayerPrefs::setSelectedLevel(c.selected);
    PlayerPrefs::SetInt(MyPlayerPrefs::HurdlePlayed, c.played);
    PlayerPrefs::SetInt(MyPlayerPrefs::HurdleIntroduced, c.introduced);
    start();
    EXPECT_FALSE(shown(list->hurdlesPanel));
    EXPECT_EQ(shown(list->hurdlesGesture), c.gesture);
    EXPECT_EQ(shown(list->hurdlesUnlockedPanel), c.announcement);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::HurdleIntroduced, 0), c.announcement ? 1 : c.introduced);
    HurdlesButton* mode = modeButton->GetComponent<HurdlesButton>();
    ASSERT_TRUE(mode);
    EXPECT_EQ(shown(mode->Lock), !c.modeOpen);
    EXPECT_EQ(shown(mode->Unlock), c.modeOpen);
    EXPECT_EQ(mode->button->interactable, c.modeOpen);
    Destroy(list->gameObject()->transform()->parent()->gameObject());
    frame();
  }
}

TEST_F(HurdlesTest, BuyingTakesThePriceAndShortOfItStoresNothing) {
  HubPanels::build();
  struct Case {
    int coins;
    bool bought;
  };
  // Both sides of the 500 price: exactly 500 buys and leaves 0, while 499 is one coin short.
  for (Case c : {Case{500, true}, Case{499, false}}) {
    SCOPED_TRACE(c.coins);
    PlayerPrefs::deleteAll();
    MyPlayerPrefs::setCoins(c.coins);
    start(threeLevels());
    openList();
    centre(1);
    ASSERT_TRUE(shown(list->lockedLevelButton));
    EXPECT_FALSE(shown(list->playLevelButton));
    EXPECT_EQ(list->levelPrice->text, "500");
    // Taken after opening and centring, so writes made by those steps do not count against the
    // purchase.
    const std::string before = stored();
    ASSERT_TRUE(named("BuyLevelButton")->click());
    EXPECT_EQ(shown(GameManager::instance->notEnoughCoins), !c.bought);
    if (c.bought) {
      EXPECT_EQ(MyPlayerPrefs::getCoins(), 0);
      EXPECT_EQ(unlock("Snow Drift"), 1);
      EXPECT_FALSE(list->levels[1].isLocked);
      EXPECT_TRUE(shown(list->playLevelButton)) << "the bought level plays from here";
      EXPECT_FALSE(shown(list->lockedLevelButton));
      EXPECT_FALSE(RaceRequest::pending()) << "buying does not start the level";
    } else {
      EXPECT_EQ(stored(), before);
      EXPECT_EQ(unlock("Snow Drift"), 0);
      EXPECT_TRUE(list->levels[1].isLocked);
      GameManager::instance->closeNotEnoughPanel();
    }
    Destroy(list->gameObject()->transform()->parent()->gameObject());
    frame();
  }
}

TEST_F(HurdlesTest, TappingALockedPanelBuysItAndTheNextTapPlaysIt) {
  // An empty scene is registered under the race scene's name if there is none, so the tap that
  // plays the level has something to load.
  if (!SceneManager::hasScene("GamePlay")) SceneManager::registerScene("GamePlay", [](Scene&) {});
  MyPlayerPrefs::setCoins(3000);
  start();
  openList();
  // Panels and layouts count from 0 while object names count from 1, so panel 5 is HurdleLevel6.
  // Its price equals the 3000 coins, as the balance must end at 0.
  centre(5);
  Button* panel = named("HurdleLevel6");
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->click());
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 0);
  EXPECT_FALSE(list->levels[5].isLocked);
  EXPECT_FALSE(RaceRequest::pending());
  EXPECT_FALSE(SceneLoader::isLoading());

  ASSERT_TRUE(panel->click());
  ASSERT_TRUE(RaceRequest::pendingIs(RaceMode::Hurdles));
  EXPECT_EQ(RaceRequest::pending()->layout, 5);
  EXPECT_EQ(MyPlayerPrefs::getHurdlesLevel(), 5);
  EXPECT_TRUE(SceneLoader::isLoading()) << "the race scene reloads";
}

TEST_F(HurdlesTest, ALevelNamedAfterAStoredKeyOrAnotherLevelStaysLockedAndUnbuyable) {
  MyPlayerPrefs::setCoins(10000);
  const int errors = Log::errorCount();
  // Index 0 takes the name of the key that holds the coins, index 2 repeats index 1, and index 3
  // puts a prefix before another level's name. The first Frost Bite keeps its name and stays open,
  // so three of the five are refused.
  start({{"PlayerEarning", 0, false}, {"Frost Bite", 0, false}, {"Frost Bite", 0, false}, {"Hurdle_Frost Bite", 100, true},
         {"Snow Drift", 100, true}});
  EXPECT_EQ(Log::errorCount(), errors + 3) << "one line for each refused level";
  EXPECT_NE(Log::last(LogLevel::Error).find("level 4"), std::string::npos) << Log::last(LogLevel::Error);
  const std::vector<bool> refused = {true, false, true, true, false};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list->isRefused(i), refused[size_t(i)]) << i;
    if (refused[size_t(i)]) EXPECT_TRUE(list->levels[size_t(i)].isLocked) << i;
  }
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 10000) << "the coin balance is not a level's unlock";
  EXPECT_EQ(unlock("Frost Bite"), 1);

  // Calling buyLevel directly goes past the button, which is not interactable for a refused level,
  // so the refusal has to hold in the method itself.
  list->buyLevel(3);
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 10000);
  EXPECT_TRUE(list->levels[3].isLocked);
  openList();
  centre(3);
  EXPECT_TRUE(shown(list->lockedLevelButton));
  EXPECT_FALSE(list->lockedLevelButton->interactable);
  list->buyLevel(4);
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 9900) << "a sound level next to a refused one still sells";
  list->checkForLockedUnlockedLevels();
  EXPECT_EQ(Log::errorCount(), errors + 3) << "a refusal is told once";
}

TEST_F(HurdlesTest, ThePreviewShowsEveryPanelDeafAndLeavesThemAllResponsive) {
  start();
  const int panels = list->scrollSnap->content->transform()->childCount();
  ASSERT_EQ(panels, 6);
  auto responsive = [&] {
    int n = 0;
    for (int i = 0; i < panels; ++i) n += named("HurdleLevel" + std::to_string(i + 1))->interactable ? 1 : 0;
    return n;
  };
  list->openHurdleLevels();
  EXPECT_TRUE(list->animatingModes);
  run(0.7);
  EXPECT_LT(responsive(), panels);
  EXPECT_GT(list->scrollSnap->currentPage(), 0) << "it moves through the list";
  // Opened again halfway: the preview starts over and still puts every panel right.
  list->closeHurdleLevels();
  list->openHurdleLevels();
  // The time runs from the second opening. All six panels must respond again, including those the
  // broken-off preview had made deaf.
  run(2.6);
  EXPECT_FALSE(list->animatingModes);
  EXPECT_EQ(responsive(), panels);
  EXPECT_EQ(list->scrollSnap->currentPage(), 0);
  EXPECT_TRUE(list->scrollSnap->isSettled());
}

// The whole path in the real race scene: the menu's button, the list, a purchase and the race.
class HurdlesRace : public HurdlesTest {
 protected:
  // Analytics is cleared so that the event counts start from zero, and the real scenes are
  // registered so that loading GamePlay builds the full race scene.
  void SetUp() override {
    HurdlesTest::SetUp();
    Analytics::setDataDir(dir.string());
    Analytics::clear();
    AdSandbox::setHeadless(true);
    scenes::registerGameScenes();
  }
  void TearDown() override {
    Analytics::setDataDir("");
    HurdlesTest::TearDown();
  }
  // Loads the race scene and steps until its level exists, for at most 240 frames. Returns null if
  // no object is named Hurdles, so the caller has to check.
  HurdlesManager* openRaceScene() {
    EXPECT_TRUE(SceneManager::LoadScene("GamePlay"));
    e.flushSceneLoads();
    for (int i = 0; i < 240 && !(GamePlayManager::instance && GamePlayManager::instance->currentLevel); ++i) frame();
    GameObject* g = GameObject::Find("Hurdles");
    return g ? g->GetComponent<HurdlesManager>() : nullptr;
  }
};

TEST_F(HurdlesRace, ABoughtLevelOpensItsLayoutWithoutTheMenu) {
  // Selected level 2 opens the mode button, which stays locked at level 0. The coins match the
  // price of level index 2, so the purchase must leave 0.
  MyPlayerPrefs::setSelectedLevel(2);
  PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
  const int price = hurdleLevels()[2].price;
  MyPlayerPrefs::setCoins(price);
  list = openRaceScene();
  ASSERT_TRUE(list);
  ASSERT_FALSE(GamePlayManager::instance->raceStarted) << "a main level waits on its menu";

  ASSERT_TRUE(named("HurdlesButton")->click());
  run(2.0);
  ASSERT_FALSE(list->animatingModes);
  centre(2);
  ASSERT_TRUE(named("BuyLevelButton")->click());
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 0);
  EXPECT_EQ(unlock(hurdleLevels()[2].name), 1);
  ASSERT_TRUE(named("PlayLevelButton")->click());
  ASSERT_TRUE(RaceRequest::pendingIs(RaceMode::Hurdles));

  // The loading screen reloads the race scene, which takes the request as it opens.
  for (int i = 0; i < 600 && !(GamePlayManager::instance && GamePlayManager::instance->raceStarted); ++i) frame();
  // The instance is fetched again after the reload, since the earlier manager belonged to the
  // scene that was replaced.
  GamePlayManager* gm = GamePlayManager::instance.get();
  ASSERT_TRUE(gm && gm->raceStarted) << "the Hurdles race starts without the menu";
  ASSERT_TRUE(LevelManager::instance);
  ASSERT_GE(LevelManager::instance->Levels.size(), 3u);
  EXPECT_EQ(LevelManager::instance->currentLevel->gameObject(), LevelManager::instance->Levels[2].get());
  EXPECT_EQ(gm->currentLevel.get(), LevelManager::instance->currentLevel.get());
  // One index carried through: 2 picks Levels[2], shows as LEVEL 3 on screen and is logged as 2.
  EXPECT_EQ(gm->levelText->text, "LEVEL 3");
  EXPECT_FALSE(gm->menuPanel->activeSelf());
  EXPECT_EQ(Analytics::count("Hurdles_Mode_Level_2_Start"), 1);
  EXPECT_EQ(Analytics::count("Normal_Mode_Level2_Start"), 0);
  EXPECT_FALSE(RaceRequest::pending()) << "the started race has taken its request";
}

}  // namespace
