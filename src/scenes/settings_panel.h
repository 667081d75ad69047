#pragma once
// The settings panel (music and sound switches, the rate-us and privacy links) and the
// cross-promotion card of the menu, built for the race scene.
namespace flurry {
class GameObject;
class Setting;
}  // namespace flurry

namespace flurry::scenes {

/// The settings panel under `canvas`, hidden; its Setting sits on an object that stays on, so
/// the stored switches apply as the scene opens. Returns the panel's root (show it to open).
GameObject* buildSettingsPanel(GameObject* canvas);
/// The gear button that opens `panel`, at the top left of `parent`.
void buildSettingsButton(GameObject* parent, GameObject* panel);
/// The cross-promotion card on the menu (`CrossPromoButton`), with the games it advertises.
void buildCrossPromo(GameObject* menu);

}  // namespace flurry::scenes
