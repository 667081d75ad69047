/*
 * Registers the level scenes, loads them through SceneManager and inspects the LevelManager and
 * layout that each load leaves behind. Registration comes first; where a mode matters, a
 * RaceRequest is opened before the load, and LevelManager::instance is read only after
 * flushSceneLoads(). The race request and the log's quiet flag outlive a single test, so the
 * fixture resets both on either side.
 */
#include "scenes/level_scenes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "flow/level_complete_anim1.h"
#include "flow/mode_flags.h"
#include "platform/log.h"
#include "platform/object.h"
#include "state/level_manager.h"
#include "state/levels_number_manager.h"

using namespace flurry;

namespace {

struct LevelScenes : ::testing::Test {
  Engine e;
  void SetUp() override {
    Log::setQuiet(true);
    RaceRequest::clear();
  }
  void TearDown() override {
    RaceRequest::clear();
    Log::setQuiet(false);
  }
  // LoadScene only asks for the scene; flushSceneLoads() carries it out, so the instance is read
  // after it. The load is checked with EXPECT because gtest's ASSERT needs a void function, which
  // is why callers test the pointer themselves.
  LevelManager* open(const std::string& name) {
    EXPECT_TRUE(SceneManager::LoadScene(name));
    e.flushSceneLoads();
    return LevelManager::instance.get();
  }
};

TEST_F(LevelScenes, OneSceneForEachMainLevelFileAndTheModeScenesBeside) {
  std::vector<std::string> names = scenes::registerLevelScenes();
  const LevelsNumberManager& cat = LevelsNumberManager::shipped();
  ASSERT_EQ(int(names.size()), cat.sceneCount());
  EXPECT_EQ(names.front(), "Level 1");
  EXPECT_EQ(names.back(), "Level " + std::to_string(cat.sceneCount()));
  for (const char* mode : {"Tutorial", "Boss Mode", "New Levels"}) {
    EXPECT_TRUE(SceneManager::hasScene(mode)) << mode;
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(mode)), 0) << "mode scenes are not main levels";
  }
  EXPECT_EQ(scenes::registerLevelScenes(), names);
  // Every authored layout builds without a complaint.
  const int before = Log::errorCount();
  // The mode scenes join only after the comparison above, which needs the list as registered.
  names.insert(names.end(), {"Tutorial", "Boss Mode", "New Levels"});
  for (const std::string& n : names) {
    ASSERT_TRUE(SceneManager::LoadScene(n));
    e.flushSceneLoads();
    ASSERT_TRUE(LevelManager::instance) << n;
  }
  EXPECT_EQ(Log::errorCount(), before) << Log::last(LogLevel::Error);
}

TEST_F(LevelScenes, AMainLevelSceneShowsItsLayoutAndTheLayoutWakesOnce) {
  scenes::registerLevelScenes();
  LevelManager* lm = open("Level 3");
  ASSERT_NE(lm, nullptr);
  ASSERT_TRUE(lm->normalLevel);
  EXPECT_TRUE(lm->normalLevel->activeInHierarchy());
  ASSERT_TRUE(lm->currentLevel);
  EXPECT_EQ(lm->currentLevel->tilesManager.size(), 3u);
  EXPECT_EQ(lm->currentLevel->eliminaters.size(), 3u);
  EXPECT_EQ(lm->currentLevel->eliminaters[0]->Stairs_.size(), 4u) << "gathered once, not twice";
  EXPECT_TRUE(lm->finishCam && !lm->finishCam->activeSelf());
  LevelManager* tut = open("Tutorial");
  ASSERT_NE(tut, nullptr);
  ASSERT_TRUE(tut->currentLevel);
  EXPECT_EQ(tut->currentLevel->eliminaters.size(), 1u);
  EXPECT_EQ(tut->currentLevel->eliminaters[0]->type, 1);
}

TEST_F(LevelScenes, BossAndHurdlesScenesHoldTheirLayouts) {
  scenes::registerLevelScenes();
  RaceRequest::open({RaceMode::Boss});
  LevelManager* boss = open("Boss Mode");
  ASSERT_NE(boss, nullptr);
  EXPECT_GE(boss->transform()->childCount(), 2);
  ASSERT_TRUE(boss->currentLevel);
  EXPECT_EQ(boss->currentLevel->transform()->parent(), boss->transform());
  // A boss layout is not shown by the manager, so the test activates it before looking for the
  // LevelCompleteAnim1 instance.
  boss->currentLevel->gameObject()->SetActive(true);
  EXPECT_TRUE(LevelCompleteAnim1::instance);
  RaceRequest::open({RaceMode::Hurdles});
  LevelManager* hurdles = open("New Levels");
  ASSERT_NE(hurdles, nullptr);
  // This request replaces the Boss one, so the choice now comes from Levels rather than from the
  // children.
  EXPECT_GE(hurdles->Levels.size(), 6u);
  ASSERT_TRUE(hurdles->currentLevel);
  EXPECT_EQ(hurdles->currentLevel->gameObject(), hurdles->Levels[0].get()) << "no store open: Hurdles level 0";
}

}  // namespace
