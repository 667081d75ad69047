/*
 * Assembles card-styled labels, buttons and panels from UiBuilder pieces, nearly all anchored to
 * their parent's centre so offsets count from there. A caller builds a panel first and then hangs
 * labels and buttons on the card it returns. Later siblings draw over earlier ones, so the order
 * of creation is the order of layers. A press on a button plays the click before the caller's step
 * runs.
 */
#include "scenes/card_ui.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "platform/ui.h"
#include "scenes/panel_pop.h"

namespace flurry::card {

void clickSound() {
  if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
}

Text* text(GameObject* parent, const std::string& name, Vector2 offset, Vector2 size, const std::string& s, float fontSize,
           Color color) {
  Text* t = UiBuilder::text(parent, name, {0.5f, 0.5f}, size, offset, s, fontSize);
  t->color = color;
  t->outlineWidth = 0;
  return t;
}

Button* iconButton(GameObject* parent, const std::string& name, Vector2 size, Vector2 offset, const std::string& label,
                   const std::string& icon, Color color, std::function<void()> onClick) {
  // The face gets an empty caption because the label is built below, where it can make room for
  // the icon. An empty `onClick` is allowed: the button then only clicks.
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
    Text* t = UiBuilder::text(g, "Label", {0.5f, 0.5f}, {right - left, size.y}, {(left + right) * 0.5f, 4}, label,
                              std::min(size.y * 0.42f, 64.0f));
    t->bestFit = true;
    t->outlineWidth = t->fontSize * 0.07f;
    t->outlineColor = Color(0, 0, 0, 0.35f);
  }
  return b;
}

Panel panel(GameObject* canvas, const std::string& name, const std::string& title, Color ribbon, Vector2 cardSize) {
  Panel p;
  p.root = UiBuilder::fill(canvas, name);
  // Wide enough for a landscape window too (a 16:9 screen is over three references wide).
  UiBuilder::image(p.root, "Shade", {0.5f, 0.5f}, {1080 * 6, 1920 * 3}, {}, kShade);
  GameObject* card = UiBuilder::rect(p.root, "Card", {0.5f, 0.5f}, cardSize, {0, 20});
  // Being 16 larger and 8 lower, the edge is level with the face at the top and shows 16 units
  // below it.
  UiBuilder::image(card, "Edge", {0.5f, 0.5f}, {cardSize.x + 16, cardSize.y + 16}, {0, -8}, kEdge, 78);
  UiBuilder::image(card, "Face", {0.5f, 0.5f}, cardSize, {}, kFace, 70);
  const float top = cardSize.y * 0.5f;
  UiBuilder::image(card, "RibbonShadow", {0.5f, 0.5f}, {cardSize.x - 40, 170}, {0, top - 14}, Color(0, 0, 0, 0.15f), 60);
  // Centred on the card's top edge, so 85 of its 170 units stand above the card.
  UiBuilder::image(card, "Ribbon", {0.5f, 0.5f}, {cardSize.x - 40, 170}, {0, top}, ribbon, 60);
  Text* t = UiBuilder::text(card, "Title", {0.5f, 0.5f}, {cardSize.x - 90, 150}, {0, top + 4}, title, 76);
  t->bestFit = true;
  t->minFontSize = 40;
  t->outlineWidth = 5;
  t->outlineColor = Color(0, 0, 0, 0.28f);
  p.root->AddComponent<PanelPop>()->body = card->transform();
  p.card = card;
  return p;
}

}  // namespace flurry::card
