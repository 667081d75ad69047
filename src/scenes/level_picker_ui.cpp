/*
 * Builds the level picker once, as a hidden panel, and wires its parts together. The card holds a
 * vertical snapping list whose content starts empty; a LevelSelection gets that content, the
 * scroller and a hidden button template to fill it with. The menu button and the close button only
 * switch the panel's root on and off, so the same objects serve each opening.
 */
#include "scenes/level_picker_ui.h"

#include "items/level_button.h"
#include "items/level_selection.h"
#include "platform/layout_group.h"
#include "platform/scroll_snap.h"
#include "platform/ui_builder.h"
#include "scenes/panel_kit.h"

namespace flurry::scenes {

using namespace panel_kit;

namespace {
constexpr Vector2 kCardSize{900, 1180};
constexpr Vector2 kListSize{780, 820};
constexpr Vector2 kButtonSize{210, 210};

// Turns off hit testing for decoration, so a tap on an icon or badge reaches the button beneath
// it.
void deaf(Graphic* g) { g->raycastTarget = false; }

// The template every level's button is copied from.
GameObject* buttonTemplate(GameObject* parent) {
  // Each state mark is a child object handed to the LevelButton by reference, so it can be shown
  // or hidden on its own without touching the others.
  Button* b = UiBuilder::button(parent, "LevelButtonTemplate", {0.5f, 0.5f}, kButtonSize, {}, "", kGrey);
  GameObject* g = b->gameObject();
  auto* lb = g->AddComponent<LevelButton>();
  lb->button = b;
  lb->buttonSprite = g->GetComponent<Image>();
  if (Image* face = lb->buttonSprite.get()) face->cornerRadius = 36;
  // The current level: a play mark under its number.
  GameObject* glow = UiBuilder::rect(g, "Highlighter", {0.5f, 0.0f}, {64, 64}, {0, 46});
  deaf(UiBuilder::image(glow, "Back", {0.5f, 0.5f}, {64, 64}, {}, Color::white(), 0, "circle"));
  deaf(UiBuilder::image(glow, "Icon", {0.5f, 0.5f}, {34, 34}, {3, 0}, kOrange, 0, "play"));
  lb->highlighter = glow;
  deaf(UiBuilder::image(g, "Lip", {0.5f, 0.0f}, {kButtonSize.x, 16}, {0, 8}, Color(0, 0, 0, 0.18f), 8));
  Text* n = UiBuilder::text(g, "LevelNumber", {0.5f, 0.5f}, {180, 120}, {0, 14}, "1", 84);
  n->outlineWidth = 4;
  n->outlineColor = Color(0, 0, 0, 0.3f);
  lb->levelNumber = n;
  // Only an empty rect: the arrow reference gets an object, but no image is added to it here.
  GameObject* arrow = UiBuilder::rect(g, "Arrow", {0.5f, 0.0f}, {60, 30}, {0, 24});
  lb->arrow = arrow;
  GameObject* tick = UiBuilder::rect(g, "Tick", {1.0f, 1.0f}, {74, 74}, {-24, -24});
  deaf(UiBuilder::image(tick, "Back", {0.5f, 0.5f}, {74, 74}, {}, Color::white(), 0, "circle"));
  deaf(UiBuilder::image(tick, "Icon", {0.5f, 0.5f}, {50, 50}, {}, kGo, 0, "check"));
  lb->tick = tick;
  GameObject* badge = UiBuilder::rect(g, "Rewarded", {1.0f, 1.0f}, {86, 64}, {-30, -22});
  deaf(UiBuilder::image(badge, "Back", {0.5f, 0.5f}, {86, 64}, {}, kRed, 18));
  deaf(UiBuilder::image(badge, "Icon", {0.5f, 0.5f}, {52, 38}, {}, Color::white(), 0, "video"));
  lb->rewarded = badge;
  // The template itself stays out of sight; it serves only as the source for copies.
  g->SetActive(false);
  return g;
}
}  // namespace

LevelSelection* buildLevelPicker(GameObject* canvas, GameObject* menu) {
  Panel p = panel(canvas, "LevelsPanel", "LEVELS", kBlue, kCardSize);
  GameObject* c = p.card;
  RectTransform::of(c)->place({0.5f, 0.5f}, kCardSize, {0, -60});
  cardText(c, "Subtitle", {0, 440}, {780, 70}, "Ticked: won. Video badge: play it now!", 42, kSoftInk)->bestFit = true;

  Image* view = UiBuilder::image(c, "LevelsList", {0.5f, 0.5f}, kListSize, {0, -10}, Color::hex(0xDCE6F5), 40);
  GameObject* content = UiBuilder::rect(view->gameObject(), "Content", {0.5f, 1.0f}, {kListSize.x, 0});
  // Pinned by its top edge with no height of its own: fitContent sizes it to the buttons, and it
  // grows downwards from the top of the list.
  RectTransform::of(content)->place({0.5f, 1.0f}, {kListSize.x, 0}, {}, {0.5f, 1.0f});
  auto* column = content->AddComponent<LayoutGroup>();
  column->kind = LayoutKind::Vertical;
  column->fitContent = true;
  column->spacing = {0, 40};
  // Padding that lets the first and last buttons reach the middle of the view: (820 - 210) / 2
  // leaves 305 units above and below.
  column->paddingTop = column->paddingBottom = (kListSize.y - kButtonSize.y) * 0.5f;
  auto* list = view->gameObject()->AddComponent<ScrollSnap>();
  list->content = RectTransform::of(content);
  list->horizontal = false;

  // The picker builds itself the first time it is shown, so the badges are drawn then.
  GameObject* grid = UiBuilder::rect(p.root, "LevelSelection", {0.5f, 0.5f}, {0, 0});
  auto* picker = grid->AddComponent<LevelSelection>();
  // The template hangs on the card and not in Content, so the column doesn't lay it out as one
  // more button.
  picker->buttonTemplate = buttonTemplate(c);
  picker->buttonsContainer = RectTransform::of(content);
  picker->scroll = list;

  GameObject* root = p.root;
  iconButton(c, "CloseLevelsButton", {110, 110}, {410, 530}, "", "cross", kRed, [root] {
    if (root) root->SetActive(false);
  });
  // Hidden only after everything is attached; the menu button's handler turns it on again.
  root->SetActive(false);

  // A null menu just skips the opening button. The panel is still built and its picker returned,
  // but showing it is then up to the caller.
  if (menu) {
    Button* open = UiBuilder::button(menu, "LevelsButton", {0.0f, 0.5f}, {210, 150}, {130, 120}, "LEVELS", kBlue, [root] {
      clickSound();
      if (root) root->SetActive(true);
    });
    if (Text* t = open->gameObject()->GetComponentInChildren<Text>()) t->bestFit = true;
  }
  return picker;
}

}  // namespace flurry::scenes
