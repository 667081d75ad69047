#pragma once
// The game's scenes in build order. Index 0 is the start-up scene the app opens first.
namespace flurry::scenes {

/// Registers every scene builder the game has and sets the build list. Idempotent.
void registerGameScenes();

}  // namespace flurry::scenes
