#pragma once
// The level picker on the race menu: LevelsButton opens a card with one button per main level
class GameObject;
namespace flurry {
class GameObject;
class LevelSelection;
namespace scenes {
/// Builds the picker's panel on `canvas` and its LevelsButton on `menu`.
LevelSelection* buildLevelPicker(GameObject* canvas, GameObject* menu);
}  // namespace scenes
}  // namespace flurry
