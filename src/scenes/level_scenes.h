#pragma once
// The level scenes: one per main level file ("Level 1", "Level 2", ...), "Tutorial", "Boss Mode"
// and "New Levels". Each holds a LevelManager whose layouts the level builder expands from
// assets/levels/ when the scene is built.
#include <string>
#include <vector>

namespace flurry {
class Scene;
}

namespace flurry::scenes {

/// Registers every level scene and returns the main level scene names in scene-offset order
/// (the build list holds them from index 3 on). Idempotent.
std::vector<std::string> registerLevelScenes();

/// Scene name of main level scene offset i ("Level " + (i + 1)).
std::string levelSceneName(int offset);

/// Builds the level scene of main level file `file` into the active scene (a scene builder).
void buildMainLevel(Scene& scene, const std::string& file);
/// Builds a scene whose LevelManager holds every layout of `files` as a hidden child; with
/// `hurdles` they are also its Levels list.
void buildModeLevels(Scene& scene, const std::vector<std::string>& files, bool hurdles);

}  // namespace flurry::scenes
