#pragma once
// Opening the race scene as the game does, in a fresh engine, for tests of what it sets up.
#include <gtest/gtest.h>

#include <memory>

#include "flow/game_play_manager.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "scenes/build_list.h"
#include "state/level_behaiour.h"

namespace flurry::test {

/// Replaces `e` with a fresh engine, opens "GamePlay" in it and runs frames until its opening
/// routine has placed the player on the level it loaded.
inline GamePlayManager& openRaceScene(std::unique_ptr<Engine>& e) {
  e.reset();
  e = std::make_unique<Engine>();
  scenes::registerGameScenes();
  EXPECT_TRUE(SceneManager::LoadScene("GamePlay"));
  e->flushSceneLoads();
  for (int i = 0; i < 120 && !(GamePlayManager::instance && GamePlayManager::instance->currentLevel); ++i)
    e->frame(1.0f / 60.0f);
  EXPECT_TRUE(GamePlayManager::instance && GamePlayManager::instance->currentLevel) << "the level scene opened";
  return *GamePlayManager::instance;
}

}  // namespace flurry::test
