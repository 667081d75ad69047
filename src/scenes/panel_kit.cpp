#include "scenes/panel_kit.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "platform/image.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "scenes/emoji_faces.h"
#include "scenes/panel_pop.h"

namespace flurry::panel_kit {

// Every button clicks before its step.
void clickSound() {
  if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
}

// Dark text on the light cards (the builder's text is white with an outline, for the scene).
Text* cardText(GameObject* parent, const std::string& name, Vector2 offset, Vector2 size, const std::string& s, float fontSize,
               Color color) {
  Text* t = UiBuilder::text(parent, name, {0.5f, 0.5f}, size, offset, s, fontSize);
  t->color = color;
  t->outlineWidth = 0;
  return t;
}

// A bold button with an icon left of its label (or the icon alone, centred, for an empty one).
Button* iconButton(GameObject* parent, const std::string& name, Vector2 size, Vector2 offset, const std::string& label,
                   const std::string& icon, Color color, std::function<void()> onClick) {
  Button* b = UiBuilder::button(parent, name, {0.5f, 0.5f}, size, offset, "", color, [step = std::move(onClick)] {
    clickSound();
    if (step) step();
  });
  GameObject* g = b->gameObject();
  // A darker lip under the face gives the button its chunky look.
  Image* lip = UiBuilder::image(g, "Lip", {0.5f, 0.0f}, {size.x, 16}, {0, 8}, Color(0, 0, 0, 0.18f), 8);
  lip->raycastTarget = false;
  const float iconSide = size.y * 0.52f;
  const float iconX = -size.x * 0.5f + size.y * 0.55f;
  if (!icon.empty()) {
    Vector2 at = label.empty() ? Vector2{} : Vector2{iconX, 4};
    Image* i = UiBuilder::image(g, "Icon", {0.5f, 0.5f}, {iconSide, iconSide}, at, Color::white(), 0, icon);
    i->raycastTarget = false;
  }
  if (!label.empty()) {
    // The label takes the room right of the icon.
    const float left = icon.empty() ? -size.x * 0.5f + 20 : iconX + iconSide * 0.5f + 12;
    const float right = size.x * 0.5f - 20;
    Text* t = UiBuilder::text(g, "Label", {0.5f, 0.5f}, {right - left, size.y}, {(left + right) * 0.5f, 4}, UiBuilder::buttonCase(label),
                              std::min(size.y * 0.42f, 64.0f));
    t->bestFit = true;
    t->outlineWidth = t->fontSize * 0.07f;
    t->outlineColor = Color(0, 0, 0, 0.35f);
  }
  return b;
}

// A rewarded offer not open yet: greyed out and deaf to presses.
void placeholder(Button* b) { b->interactable = false; }

// A full-screen panel: a shade that takes every touch, a rounded card that pops in when the panel
// shows, and a coloured ribbon across the top of the card carrying the title.
Panel panel(GameObject* canvas, const std::string& name, const std::string& title, Color ribbon, Vector2 cardSize) {
  Panel p;
  p.root = UiBuilder::fill(canvas, name);
  UiBuilder::cover(p.root, "Shade", kShade);
  GameObject* card = UiBuilder::rect(p.root, "Card", {0.5f, 0.5f}, cardSize, {0, 20});
  UiBuilder::image(card, "Edge", {0.5f, 0.5f}, {cardSize.x + 16, cardSize.y + 16}, {0, -8}, kCardEdge, 78);
  UiBuilder::image(card, "Face", {0.5f, 0.5f}, cardSize, {}, kCard, 70);
  const float top = cardSize.y * 0.5f;
  UiBuilder::image(card, "RibbonShadow", {0.5f, 0.5f}, {cardSize.x - 40, 170}, {0, top - 14}, Color(0, 0, 0, 0.15f), 60);
  UiBuilder::image(card, "Ribbon", {0.5f, 0.5f}, {cardSize.x - 40, 170}, {0, top}, ribbon, 60);
  Text* t = UiBuilder::text(card, "Title", {0.5f, 0.5f}, {cardSize.x - 90, 150}, {0, top + 4}, UiBuilder::buttonCase(title), 76);
  t->bestFit = true;
  t->minFontSize = 40;
  t->outlineWidth = 5;
  t->outlineColor = Color(0, 0, 0, 0.28f);
  p.root->AddComponent<PanelPop>()->body = card->transform();
  p.card = card;
  return p;
}

// A face on a soft halo: the mood of a panel at a glance.
void mood(GameObject* card, const std::string& face, Vector2 at, float side, Color halo) {
  UiBuilder::image(card, "Halo", {0.5f, 0.5f}, {side * 1.3f, side * 1.3f}, at, halo, 0, "circle");
  Image* i = UiBuilder::image(card, "Mood", {0.5f, 0.5f}, {side, side}, at, Color::white());
  i->sprite = EmojiFaces::get(face);
}

// The reward row: a coin and the amount.
void coinsRow(GameObject* card, Vector2 at, const std::string& amount) {
  UiBuilder::image(card, "CoinsBack", {0.5f, 0.5f}, {420, 130}, at, Color::hex(0xFFF1C7), 65);
  UiBuilder::image(card, "Coin", {0.5f, 0.5f}, {104, 104}, {at.x - 130, at.y}, Color::white(), 0, "coin");
  cardText(card, "Coins", {at.x + 50, at.y}, {260, 110}, amount, 80, Color::hex(0xB7790B));
}


}  // namespace flurry::panel_kit
