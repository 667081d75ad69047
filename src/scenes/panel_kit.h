#pragma once
// The look every panel of the game shares: the palette, a full-screen panel with a shade, a
// card that pops in and a ribbon title, chunky icon buttons that click before their step, dark
// card text, a mood face and a coins row. Scene builders lay their screens out with these.
#include <functional>
#include <string>

#include "platform/button.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/text.h"

namespace flurry::panel_kit {

inline const Color kShade(0.05f, 0.07f, 0.14f, 0.62f);
inline const Color kCard = Color::hex(0xF4F8FF);
inline const Color kCardEdge = Color::hex(0xC9D8F0);
inline const Color kInk = Color::hex(0x27324A);
inline const Color kSoftInk = Color::hex(0x5A6A88);
inline const Color kGo = Color::hex(0x4CC46A);
inline const Color kGold = Color::hex(0xFFC234);
inline const Color kRed = Color::hex(0xEF5A4C);
inline const Color kBlue = Color::hex(0x3FA3F5);
inline const Color kPurple = Color::hex(0x9B5CF0);
inline const Color kOrange = Color::hex(0xFF9A3C);
inline const Color kGrey = Color::hex(0x9AA6BC);
inline const Color kNight = Color::hex(0x2B3A55, 0.88f);

/// The button sound (when the audio registry is there).
void clickSound();
/// Dark text on a light card, centred at `offset` in a `size` box.
Text* cardText(GameObject* parent, const std::string& name, Vector2 offset, Vector2 size, const std::string& s, float fontSize,
               Color color = kInk);
/// A bold button with an icon left of its label (or the icon alone, centred, for an empty
/// label); it clicks, then runs `onClick`.
Button* iconButton(GameObject* parent, const std::string& name, Vector2 size, Vector2 offset, const std::string& label,
                   const std::string& icon, Color color, std::function<void()> onClick);
/// A rewarded offer not open yet: greyed out and deaf to presses.
void placeholder(Button* b);

/// What panel() made: the panel's root (shown and hidden as a whole) and its card.
struct Panel {
  GameObject* root = nullptr;
  GameObject* card = nullptr;
};
/// A full-screen panel under `canvas` with a shade that takes every touch, a card of
/// `cardSize` that pops in when shown and a `ribbon`-coloured title across its top.
Panel panel(GameObject* canvas, const std::string& name, const std::string& title, Color ribbon, Vector2 cardSize);
/// A face on a soft halo: the mood of a panel at a glance.
void mood(GameObject* card, const std::string& face, Vector2 at, float side, Color halo);
/// The reward row: a coin and the amount.
void coinsRow(GameObject* card, Vector2 at, const std::string& amount);

}  // namespace flurry::panel_kit
