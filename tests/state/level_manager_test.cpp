/*
 * Builds small LevelManager hierarchies by hand and checks which layout each race mode makes
 * current, then how a layout gathers its pieces, how tiles are handed to racers and how a build
 * index is picked. The choice depends on the open RaceRequest and, for Hurdles, on the stored
 * level, so both must be in place before the manager wakes or setLevel() is called. Error counts
 * are compared as differences because the log's counter keeps running.
 */
#include "state/level_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "flow/mode_flags.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/temp_prefs_fixture.h"
#include "state/levelloder.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

// The base SetUp() runs first because it provides the file that the store opens. The race request
// is cleared on both sides so that a mode opened by one test cannot steer the next.
struct LevelManagerTest : test::TempPrefsFixture {
  Engine e;
  void SetUp() override {
    test::TempPrefsFixture::SetUp();
    ASSERT_TRUE(PlayerPrefs::open(file));
    e.createScene("Level");
    RaceRequest::clear();
  }
  void TearDown() override {
    RaceRequest::clear();
    test::TempPrefsFixture::TearDown();
  }
  // A manager with `n` hidden layouts as children, woken once it is wired, as a scene build does.
  LevelManager* manager(int n, std::vector<GameObject*>& layouts, bool hurdles = false) {
    // Waking is held back until the fields below are filled. The manager chooses its layout as it
    // wakes, and without the deferral it would do so before normalLevel, finishCam and Levels were
    // set.
    e.beginDeferAwake();
    GameObject* root = GameObject::create("LevelManager");
    for (int i = 0; i < n; ++i) {
      GameObject* l = GameObject::create("Layout" + std::to_string(i), root->transform());
      l->AddComponent<LevelBehaiour>();
      l->SetActive(false);
      layouts.push_back(l);
    }
    GameObject* cam = GameObject::create("FinishCam");
    auto* lm = root->AddComponent<LevelManager>();
    lm->finishCam = cam;
    // With n = 0 there is no first layout to point at, so normalLevel stays empty.
    if (n > 0) lm->normalLevel = layouts[0];
    if (hurdles)
      for (GameObject* l : layouts) lm->Levels.push_back(l);
    e.endDeferAwake();
    return lm;
  }
};

TEST_F(LevelManagerTest, NormalRaceTakesAndShowsTheNormalLayoutAndHidesTheFinishCamera) {
  std::vector<GameObject*> layouts;
  LevelManager* lm = manager(2, layouts);
  EXPECT_EQ(LevelManager::instance.get(), lm);
  EXPECT_EQ(lm->currentLevel.get(), layouts[0]->GetComponent<LevelBehaiour>());
  EXPECT_TRUE(layouts[0]->activeSelf());
  EXPECT_FALSE(layouts[1]->activeSelf());
  EXPECT_FALSE(lm->finishCam->activeSelf());
  // Destroy() only queues the object; the instance is expected to read as empty once
  // flushDestroys() has run.
  Destroy(lm->gameObject());
  e.flushDestroys();
  EXPECT_FALSE(LevelManager::instance);
}

TEST_F(LevelManagerTest, BossRacePicksAmongTheChildrenAndOneChildFixesTheChoice) {
  RaceRequest::open({RaceMode::Boss});
  std::vector<GameObject*> one;
  LevelManager* single = manager(1, one);
  // Ten rounds, because a boss pick is random: with a single child each draw has to land on it.
  for (int i = 0; i < 10; ++i) {
    single->setLevel();
    EXPECT_EQ(single->currentLevel.get(), one[0]->GetComponent<LevelBehaiour>());
  }
  std::vector<GameObject*> three;
  LevelManager* lm = manager(3, three);
  std::set<LevelBehaiour*> seen;
  // The fixed seed makes the run repeatable. With three layouts drawn evenly, the chance that 60
  // draws miss one of them is far below one in a billion.
  Random::seed(7);
  for (int i = 0; i < 60; ++i) {
    lm->setLevel();
    ASSERT_TRUE(lm->currentLevel);
    seen.insert(lm->currentLevel.get());
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_FALSE(three[0]->activeSelf()) << "the race manager shows the chosen layout, not the manager";
}

TEST_F(LevelManagerTest, HurdlesRaceTakesTheStoredHurdlesLevelAndClampsAnUnknownOneWithOneLine) {
  RaceRequest::open({RaceMode::Hurdles});
  std::vector<GameObject*> layouts;
  LevelManager* lm = manager(6, layouts, true);
  struct Case {
    int stored, raced, lines;
  } cases[] = {{2, 2, 0}, {5, 5, 0}, {6, 5, 1}, {1000, 5, 1}, {-3, 0, 1}};
  // Six layouts make 0 to 5 the valid range. A stored 6 or 1000 falls back to 5 and -3 to 0, each
  // with one error line naming the layout raced; 2 and 5 pass silently.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    MyPlayerPrefs::setHurdlesLevel(c.stored);
    const int before = Log::errorCount();
    lm->setLevel();
    EXPECT_EQ(lm->currentLevel.get(), layouts[size_t(c.raced)]->GetComponent<LevelBehaiour>());
    EXPECT_EQ(Log::errorCount(), before + c.lines);
    if (c.lines) EXPECT_NE(Log::last(LogLevel::Error).find("racing layout " + std::to_string(c.raced)), std::string::npos);
  }
  // A Boss request replaces a Hurdles one.
  RaceRequest::open({RaceMode::Boss});
  // Any of the six children may come up here, so only the presence of a choice is checked.
  lm->setLevel();
  EXPECT_TRUE(lm->currentLevel);
}

TEST_F(LevelManagerTest, BossRaceWithoutLayoutsLogsAndLeavesItEmpty) {
  RaceRequest::open({RaceMode::Boss});
  std::vector<GameObject*> none;
  // Read before the manager is built, since the error is logged while it wakes.
  const int before = Log::errorCount();
  LevelManager* lm = manager(0, none);
  EXPECT_FALSE(lm->currentLevel);
  EXPECT_EQ(Log::errorCount(), before + 1);
}

TEST_F(LevelManagerTest, LayoutGathersItsPiecesAndLeavesMissingOnesEmpty) {
  e.beginDeferAwake();
  GameObject* root = GameObject::create("Layout");
  GameObject* s0 = GameObject::create("Stage0", root->transform());
  auto* t0 = GameObject::create("Tiles", s0->transform())->AddComponent<ColorPlacer>();
  for (int i = 0; i < 3; ++i) GameObject::create("Tile", t0->transform());
  GameObject* s1 = GameObject::create("Stage1", root->transform());
  auto* t1 = GameObject::create("Tiles", s1->transform())->AddComponent<ColorPlacer>();
  GameObject::create("Tile", t1->transform());
  // Added last and woken by endDeferAwake(), when both stages and their tiles already exist. The
  // differing tile counts, 3 and 1, show that the groups are kept in stage order and not mixed.
  auto* lb = root->AddComponent<LevelBehaiour>();
  e.endDeferAwake();
  ASSERT_EQ(lb->tilesManager.size(), 2u);
  EXPECT_EQ(lb->tilesManager[0].get(), t0);
  EXPECT_EQ(lb->tilesManager[0]->tiles.size(), 3u);
  EXPECT_EQ(lb->tilesManager[1]->tiles.size(), 1u);
  EXPECT_TRUE(lb->eliminaters.empty());
  EXPECT_FALSE(lb->startPoint);
  EXPECT_FALSE(lb->levelCompleteAnim);
}

TEST_F(LevelManagerTest, OnlyABotGetsTheGroupsTilesAppended) {
  GameObject* g = GameObject::create("Tiles");
  auto* cp = g->AddComponent<ColorPlacer>();
  for (int i = 0; i < 4; ++i) GameObject::create("Tile" + std::to_string(i), g->transform());
  // Called once the four children exist, so that the group holds them all before it hands them
  // out.
  cp->setTiles();
  GameObject* earlier = GameObject::create("Earlier");
  std::vector<Ref<Transform>> targets{earlier->transform()};
  // The name must match "bot" exactly, case included: "Player" and "Bot" leave the list at one
  // entry. The lower-case call appends four, giving 5, with the earlier target still first and the
  // tiles after it in child order.
  cp->assigncolor(targets, "Player", 0);
  cp->assigncolor(targets, "Bot", 0);
  ASSERT_EQ(targets.size(), 1u);
  cp->assigncolor(targets, "bot", 0);
  ASSERT_EQ(targets.size(), 5u);
  EXPECT_EQ(targets[0].get(), earlier->transform());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(targets[size_t(i) + 1].get(), g->transform()->child(i));
}

TEST_F(LevelManagerTest, LevelLoaderPicksItsBuildIndexFromTheOldEntries) {
  // The entries build up through the test. An empty store gives 1, "level" 4 gives 4 and "level" 6
  // gives 0. "THISLEVEL" 8 then wins although "level" still holds 6.
  EXPECT_EQ(levelloder::buildIndexToLoad(), 1);
  PlayerPrefs::SetInt("level", 4);
  EXPECT_EQ(levelloder::buildIndexToLoad(), 4);
  PlayerPrefs::SetInt("level", 6);
  EXPECT_EQ(levelloder::buildIndexToLoad(), 0);
  PlayerPrefs::SetInt("THISLEVEL", 8);
  EXPECT_EQ(levelloder::buildIndexToLoad(), 8);
}

}  // namespace
