#pragma once
// The look the game's screens share: light rounded cards on a dark shade with a coloured title
// ribbon, dark labels on them, and chunky buttons with an icon and a click. The race's result
// panels and the Hurdles list are built from these, so every screen reads as one game.
#include <functional>
#include <string>

#include "platform/math.h"

namespace flurry {

class Button;
class GameObject;
class Text;

namespace card {

inline constexpr Color kShade{0.05f, 0.07f, 0.14f, 0.62f};
inline constexpr Color kFace = Color::hex(0xF4F8FF);
inline constexpr Color kEdge = Color::hex(0xC9D8F0);
inline constexpr Color kInk = Color::hex(0x27324A);
inline constexpr Color kSoftInk = Color::hex(0x5A6A88);
inline constexpr Color kGo = Color::hex(0x4CC46A);
inline constexpr Color kGold = Color::hex(0xFFC234);
inline constexpr Color kRed = Color::hex(0xEF5A4C);
inline constexpr Color kBlue = Color::hex(0x3FA3F5);
inline constexpr Color kPurple = Color::hex(0x9B5CF0);
inline constexpr Color kOrange = Color::hex(0xFF9A3C);
inline constexpr Color kGrey = Color::hex(0x9AA6BC);
inline constexpr Color kNight = Color::hex(0x2B3A55, 0.88f);

/// Plays the button sound when the sound registry is there.
void clickSound();

/// A dark label without an outline, centred on its parent at `offset` (the builder's text is white
/// with an outline, for the scene).
Text* text(GameObject* parent, const std::string& name, Vector2 offset, Vector2 size, const std::string& s, float fontSize,
           Color color = kInk);

/// A bold button centred on its parent at `offset`, an icon (sprite name; empty: none) left of
/// its label (or the icon alone, centred, for an empty label); it clicks, then runs `onClick`.
Button* iconButton(GameObject* parent, const std::string& name, Vector2 size, Vector2 offset, const std::string& label,
                   const std::string& icon, Color color, std::function<void()> onClick);

/// A full-screen panel under `canvas` and the card in its middle.
struct Panel {
  /// The panel: a shade that takes every touch, holding the card.
  GameObject* root = nullptr;
  /// The card (centred, `cardSize` canvas units); it pops in whenever the panel shows.
  GameObject* card = nullptr;
};
/// Builds a panel whose card carries `title` on a `ribbon`-coloured band across its top.
Panel panel(GameObject* canvas, const std::string& name, const std::string& title, Color ribbon, Vector2 cardSize);

}  // namespace card
}  // namespace flurry
