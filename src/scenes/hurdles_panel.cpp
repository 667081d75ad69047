#include "scenes/hurdles_panel.h"

#include <algorithm>

#include "extras/hurdles_button.h"
#include "extras/hurdles_manager.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "scenes/panel_kit.h"
#include "state/levels_number_manager.h"

namespace flurry {

namespace {

using namespace panel_kit;

// The first two are free, so a player who has just opened the mode can race at once.
const std::vector<HurdleLevelSetup> kLevels = {
    {"Frost Bite", 0}, {"Snow Drift", 0}, {"Icicle Alley", 500}, {"Polar Hop", 1000}, {"Blizzard Run", 2000},
    {"Avalanche", 3000},
};

// Each level's panel has a colour of its own, so a flick through the list reads as a change.
constexpr Color kPanelColors[] = {Color::hex(0x59B7FF), Color::hex(0x3DC98C), Color::hex(0xFFB23F),
                                  Color::hex(0xFF7A8A), Color::hex(0x9B7BF0), Color::hex(0x2FB8B0)};
constexpr Color kHurdleRed = Color::hex(0xE8553D);
constexpr Vector2 kListSize{680, 600};
constexpr Vector2 kPanelSize{600, 600};

Image* deaf(Image* i) {
  i->raycastTarget = false;
  return i;
}

// A little hurdle: two posts and two striped bars.
void hurdle(GameObject* parent, Vector2 at, float width) {
  GameObject* h = UiBuilder::rect(parent, "Hurdle", {0.5f, 0.5f}, {width, width * 0.55f}, at);
  const float post = width * 0.09f, height = width * 0.55f;
  for (float x : {-0.42f, 0.42f})
    deaf(UiBuilder::image(h, "Post", {0.5f, 0.5f}, {post, height}, {x * width, 0}, Color::white(), post * 0.5f));
  const int stripes = 5;
  const float bar = width * 0.84f / stripes;
  for (float y : {0.28f, -0.05f})
    for (int s = 0; s < stripes; ++s)
      deaf(UiBuilder::image(h, "Bar", {0.5f, 0.5f}, {bar, height * 0.16f},
                            {-width * 0.42f + bar * (float(s) + 0.5f), y * height}, s % 2 ? Color::white() : kHurdleRed));
}

// A pill on a panel: its back, an icon and a label.
GameObject* pill(GameObject* parent, const std::string& name, Vector2 at, Color back, const std::string& icon,
                 const std::string& label) {
  GameObject* g = UiBuilder::rect(parent, name, {0.5f, 0.5f}, {440, 116}, at);
  deaf(UiBuilder::image(g, "Back", {0.5f, 0.5f}, {440, 116}, {}, back, 58));
  deaf(UiBuilder::image(g, "Icon", {0.5f, 0.5f}, {76, 76}, {-150, 0}, Color::white(), 0, icon));
  Text* t = UiBuilder::text(g, "Label", {0.5f, 0.5f}, {290, 100}, {40, 2}, label, 62);
  t->bestFit = true;
  t->outlineWidth = 4;
  t->outlineColor = Color(0, 0, 0, 0.3f);
  return g;
}

// One level's panel: its number, its name, a hurdle, and whether it is open or what it costs.
HurdlesManager::Level levelPanel(GameObject* content, int i, const HurdleLevelSetup& setup) {
  Button* b = UiBuilder::button(content, "HurdleLevel" + std::to_string(i + 1), {0, 0.5f}, kPanelSize, {}, "",
                                kPanelColors[size_t(i) % std::size(kPanelColors)]);
  // The preview makes the panels deaf while it runs; they keep their colour meanwhile.
  b->disabledColor = Color::white();
  GameObject* g = b->gameObject();
  Text* number = UiBuilder::text(g, "Number", {0.5f, 0.5f}, {540, 120}, {0, 200}, "LEVEL " + std::to_string(i + 1), 96);
  number->outlineWidth = 6;
  number->outlineColor = Color(0, 0, 0, 0.3f);
  Text* name = UiBuilder::text(g, "Name", {0.5f, 0.5f}, {540, 80}, {0, 105}, setup.name, 56);
  name->bestFit = true;
  name->outlineWidth = 4;
  name->outlineColor = Color(0, 0, 0, 0.3f);
  hurdle(g, {0, -40}, 320);

  HurdlesManager::Level level;
  level.name = setup.name;
  level.price = setup.price;
  level.isLocked = setup.price > 0;
  level.lockedLook = pill(g, "Locked", {0, -200}, kNight, "lock", std::to_string(setup.price));
  deaf(UiBuilder::image(level.lockedLook.get(), "Coin", {0.5f, 0.5f}, {64, 64}, {-80, 0}, Color::white(), 0, "coin"));
  // The price label moves right of the coin.
  if (Transform* label = level.lockedLook->transform()->Find("Label")) {
    RectTransform::of(label->gameObject())->place({0.5f, 0.5f}, {230, 100}, {80, 2});
  }
  level.openLook = pill(g, "Open", {0, -200}, kGo, "check", setup.price > 0 ? "OPEN" : "FREE");
  level.openLook->SetActive(false);
  return level;
}

}  // namespace

const std::vector<HurdleLevelSetup>& hurdleLevels() { return kLevels; }

HurdlesManager* buildHurdlesPanel(GameObject* canvas) {
  GameObject* root = UiBuilder::fill(canvas, "Hurdles");
  auto* m = root->AddComponent<HurdlesManager>();
  Ref<HurdlesManager> hurdles(m);

  constexpr Vector2 cardSize{900, 1100};
  Panel p = panel(root, "HurdlesPanel", "HURDLES", kPurple, cardSize);
  m->hurdlesPanel = p.root;
  GameObject* c = p.card;
  // Low enough that its ribbon stays under the menu's level caption and the race's clock.
  RectTransform::of(c)->place({0.5f, 0.5f}, cardSize, {0, -90});
  cardText(c, "Subtitle", {0, 400}, {760, 80}, "Jump in, roll fast, don't trip!", 46, kSoftInk)->bestFit = true;

  Image* view = UiBuilder::image(c, "HurdlesList", {0.5f, 0.5f}, kListSize, {0, 40}, Color::hex(0xDCE6F5), 60);
  GameObject* content = UiBuilder::rect(view->gameObject(), "Content", {0, 0.5f}, {0, kListSize.y});
  RectTransform::of(content)->place({0, 0.5f}, {0, kListSize.y}, {}, {0, 0.5f});
  auto* row = content->AddComponent<LayoutGroup>();
  row->kind = LayoutKind::Horizontal;
  row->fitContent = true;
  // Wide enough that a neighbour stays out of the viewport, which clips it.
  row->spacing = {kListSize.x - kPanelSize.x + 40, 0};
  row->paddingLeft = row->paddingRight = (kListSize.x - kPanelSize.x) * 0.5f;
  auto* list = view->gameObject()->AddComponent<ScrollSnap>();
  list->content = RectTransform::of(content);
  m->scrollSnap = list;

  const std::vector<std::string>& layouts = LevelsNumberManager::shipped().hurdlesFiles;
  // A catalogue with fewer layouts (a designer's trial folder) simply lists fewer; a layout with
  // no name and price to show is content left out, and says so.
  if (layouts.size() > kLevels.size())
    Log::error("hurdles: the catalogue has " + std::to_string(layouts.size()) + " Hurdles layouts for " +
               std::to_string(kLevels.size()) + " named levels; the list shows the ones that have both");
  const size_t count = std::min(layouts.size(), kLevels.size());
  for (size_t i = 0; i < count; ++i) m->levels.push_back(levelPanel(content, int(i), kLevels[i]));

  Ref<ScrollSnap> listRef(list);
  iconButton(c, "PrevHurdleButton", {90, 150}, {-400, 40}, "<", "", kBlue, [listRef] {
    if (listRef) listRef->previousScreen();
  });
  iconButton(c, "NextHurdleButton", {90, 150}, {400, 40}, ">", "", kBlue, [listRef] {
    if (listRef) listRef->nextScreen();
  });

  Button* buy = iconButton(c, "BuyLevelButton", {560, 160}, {0, -390}, "0", "coin", kOrange, {});
  if (Transform* label = buy->transform()->Find("Label")) m->levelPrice = label->gameObject()->GetComponent<Text>();
  m->lockedLevelButton = buy;
  m->playLevelButton = iconButton(c, "PlayLevelButton", {560, 160}, {0, -390}, "PLAY", "play", kGo, {});

  iconButton(c, "CloseHurdlesButton", {110, 110}, {410, 550}, "", "cross", kRed, [hurdles] {
    if (hurdles) hurdles->closeHurdleLevels();
  });
  return m;
}

GameObject* buildHurdlesButton(GameObject* menu, HurdlesManager* hurdles) {
  Ref<HurdlesManager> list(hurdles);
  Button* b = UiBuilder::button(menu, "HurdlesButton", {0.0f, 0.0f}, {200, 170}, {150, 660}, "", kPurple, [list] {
    clickSound();
    if (list) list->openHurdleLevels();
  });
  GameObject* g = b->gameObject();
  deaf(UiBuilder::image(g, "Lip", {0.5f, 0.0f}, {200, 16}, {0, 8}, Color(0, 0, 0, 0.18f), 8));

  GameObject* open = UiBuilder::fill(g, "Unlock");
  hurdle(open, {0, 22}, 120);
  Text* label = UiBuilder::text(open, "Label", {0.5f, 0.5f}, {184, 56}, {0, -50}, "HURDLES", 40);
  label->bestFit = true;
  label->outlineWidth = 3;
  label->outlineColor = Color(0, 0, 0, 0.35f);

  GameObject* locked = UiBuilder::fill(g, "Lock");
  deaf(UiBuilder::image(locked, "Cover", {0.5f, 0.5f}, {200, 170}, {}, kGrey, 24));
  deaf(UiBuilder::image(locked, "Icon", {0.5f, 0.5f}, {76, 76}, {0, 22}, Color::white(), 0, "lock"));
  Text* hint = UiBuilder::text(locked, "Label", {0.5f, 0.5f}, {184, 50}, {0, -48}, "LEVEL 2", 36);
  hint->bestFit = true;
  hint->outlineWidth = 3;
  hint->outlineColor = Color(0, 0, 0, 0.3f);

  auto* mode = g->AddComponent<HurdlesButton>();
  mode->Lock = locked;
  mode->Unlock = open;
  mode->button = b;

  // The hint: a "NEW!" tag on the button's corner that keeps beating until the mode is played.
  GameObject* gesture = UiBuilder::rect(g, "HurdlesGesture", {1.0f, 1.0f}, {120, 60}, {-6, -2});
  deaf(UiBuilder::image(gesture, "Back", {0.5f, 0.5f}, {120, 60}, {}, kGold, 30));
  Text* tag = UiBuilder::text(gesture, "Label", {0.5f, 0.5f}, {110, 52}, {0, 2}, "NEW!", 38);
  tag->outlineWidth = 3;
  tag->outlineColor = Color(0, 0, 0, 0.3f);
  Tween::scale(gesture->transform(), {1.18f, 1.18f, 1.0f}, 0.45f)
      .setEase(Ease::InOutSine)
      .setLoops(-1, LoopType::Yoyo)
      .setUpdate(true);
  gesture->SetActive(false);

  Panel news = panel(menu, "HurdlesUnlockedPanel", "NEW MODE!", kPurple, {860, 820});
  hurdle(news.card, {0, 170}, 300);
  cardText(news.card, "Message", {0, -30}, {760, 150}, "Hurdles are open: six new tracks to race!", 54, kSoftInk);
  Ref<GameObject> newsRef(news.root);
  iconButton(news.card, "CloseHurdlesUnlockedButton", {520, 160}, {0, -260}, "GOT IT", "check", kGo, [newsRef] {
    if (newsRef) newsRef->SetActive(false);
  });
  news.root->SetActive(false);

  if (hurdles) {
    hurdles->hurdlesGesture = gesture;
    hurdles->hurdlesUnlockedPanel = news.root;
  }
  return g;
}

}  // namespace flurry
