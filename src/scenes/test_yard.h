#pragma once
// A small snowy race yard the window opens while the game's own scene list is empty, and the
// busy scene the render benchmark draws: stages of snow tiles with fences and lane ramps, four
// racers walking their lanes with balls, trails and name tags, puffs of snow, and a hand-made
// HUD draw list.
#include "platform/scene.h"

namespace flurry {

/// How much to put in the yard.
struct TestYardSetup {
  int stages = 4;          ///< each stage holds tilesAcross × tileRows snow tiles
  int tilesAcross = 10;
  int tileRows = 10;
  int racers = 4;          ///< 1..4, the player first
  bool hud = true;         ///< fills the UI draw list with a race HUD
};

/// Registered scene name of the yard.
inline constexpr const char* kTestYardScene = "TestYard";

/// Builds the yard into `scene` (a scene builder).
void buildTestYard(Scene& scene, const TestYardSetup& setup);

}  // namespace flurry
