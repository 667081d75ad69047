/*
 * Builds the settings panel, the gear button that opens it and the menu's card advertising other
 * games. The toggle and link callbacks pass each press to one Setting component through a Ref they
 * test first, and that component is given both toggles in return. Opening and closing only switch
 * the panel's root on and off. The card is wired in a similar way: a CrossPromo component receives
 * it with its button, its name text and an animated preview per game.
 */
#include "scenes/settings_panel.h"

#include <cmath>

#include "ads/cross_promo.h"
#include "audio/setting.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/time.h"
#include "platform/toggle.h"
#include "platform/ui_builder.h"
#include "scenes/panel_kit.h"

namespace flurry::scenes {

using namespace panel_kit;

namespace {

// The looping preview of an advertised game: a ball rolling across a strip of its colour.
struct PromoPreview : Component {
  Ref<RectTransform> ball;
  float t = 0;
  void Update() override {
    // Unscaled time keeps the preview moving even while the game's time scale is zero.
    t += Time::unscaledDeltaTime;
    // The ball sweeps x between -70 and 70 while fabs folds a sine of twice that rate into hops,
    // four per full sweep, with the low point (-20) at the centre and at both ends. At 56 wide it
    // reaches 98 from the middle, just inside the strip's 100.
    if (RectTransform* r = ball.get()) r->setAnchoredPosition({std::sin(t * 2.2f) * 70.0f, std::fabs(std::sin(t * 4.4f)) * 24.0f - 20});
  }
};

GameObject* preview(GameObject* parent, const std::string& name, Color back, Color ballColor) {
  GameObject* v = UiBuilder::rect(parent, name, {0.5f, 0.5f}, {200, 130}, {0, 40});
  // The pictures ignore raycasts so that a press on them reaches the card's button underneath.
  UiBuilder::image(v, "Back", {0.5f, 0.5f}, {200, 130}, {}, back, 24)->raycastTarget = false;
  Image* ball = UiBuilder::image(v, "Ball", {0.5f, 0.5f}, {56, 56}, {}, ballColor, 0, "circle");
  ball->raycastTarget = false;
  v->AddComponent<PromoPreview>()->ball = RectTransform::of(ball->gameObject());
  return v;
}

}  // namespace

GameObject* buildSettingsPanel(GameObject* canvas) {
  GameObject* holder = UiBuilder::rect(canvas, "Settings", {0.5f, 0.5f}, {0, 0});
  Panel p = panel(canvas, "SettingsPanel", "SETTINGS", kBlue, {760, 860});
  auto* setting = holder->AddComponent<Setting>();
  Ref<Setting> s(setting);
  auto row = [&](const char* name, const char* label, float y) {
    cardText(p.card, std::string(name) + "Label", {-120, y}, {380, 110}, label, 64);
    // The toggle starts on and gets its listener only after it is built, so creating it cannot
    // call into Setting.
    Toggle* t = UiBuilder::toggle(p.card, name, {0.5f, 0.5f}, 120, {210, y}, true);
    return t;
  };
  Toggle* music = row("MusicToggle", "MUSIC", 200);
  Toggle* sound = row("SoundToggle", "SOUND", 40);
  music->onValueChanged.AddListener([s](bool on) {
    clickSound();
    if (s) s->music(on);
  });
  sound->onValueChanged.AddListener([s](bool on) {
    // The switch is applied before the click, so the click is requested under the new sound state,
    // not the old one.
    if (s) s->sound(on);
    clickSound();
  });
  setting->settingsMusic = music;
  setting->settingsSound = sound;
  iconButton(p.card, "RateUsButton", {560, 150}, {0, -140}, "RATE US", "star", kGold, [s] {
    if (s) s->rateUs();
  });
  iconButton(p.card, "PrivacyButton", {560, 140}, {0, -310}, "PRIVACY", "lock", kGrey, [s] {
    if (s) s->privacy();
  });
  GameObject* root = p.root;
  iconButton(p.card, "CloseSettingsButton", {110, 110}, {330, 410}, "", "cross", kRed, [root = Ref<GameObject>(root)] {
    if (root) root->SetActive(false);
  });
  root->SetActive(false);
  return root;
}

void buildSettingsButton(GameObject* parent, GameObject* panel) {
  Button* b = iconButton(parent, "SettingsButton", {130, 130}, {}, "", "gear", kNight, [p = Ref<GameObject>(panel)] {
    if (p) p->SetActive(true);
  });
  // iconButton takes no anchor, so the button is anchored afterwards to the top left corner, its
  // centre 100 in from the left and 90 down.
  if (RectTransform* r = RectTransform::of(b->gameObject())) r->place({0, 1}, {130, 130}, {100, -90});
}

void buildCrossPromo(GameObject* menu) {
  // The component sits on a holder that stays on with the menu, so each showing of the menu
  // draws a game; the card is what it shows and hides.
  GameObject* holder = UiBuilder::rect(menu, "CrossPromo", {1.0f, 0.5f}, {0, 0});
  GameObject* card = UiBuilder::rect(menu, "CrossPromoCard", {1.0f, 0.5f}, {240, 290}, {-140, -190});
  Button* b = UiBuilder::button(card, "CrossPromoButton", {0.5f, 0.5f}, {240, 290}, {}, "", kCard);
  UiBuilder::image(card, "Badge", {0.5f, 1.0f}, {150, 50}, {0, -2}, kRed, 25)->raycastTarget = false;
  Text* ad = UiBuilder::text(card, "BadgeText", {0.5f, 1.0f}, {150, 50}, {0, -2}, "PLAY!", 34);
  ad->raycastTarget = false;
  Text* name = cardText(card, "GameName", {0, -90}, {220, 80}, "", 40);
  name->bestFit = true;
  name->minFontSize = 24;
  name->raycastTarget = false;
  auto* promo = holder->AddComponent<CrossPromo>();
  promo->parent = card;
  promo->Name = name;
  promo->button = b;
  // The studio's other games; the links are their store pages.
  struct Entry {
    const char* name;
    Color back, ball;
    const char* link;
  } games[] = {
      {"Pebble Rush", Color::hex(0xB9E4C9), Color::hex(0x3E8E5E), "market://details?id=com.flurry.pebblerush"},
      {"Ice Hop", Color::hex(0xCDE7FF), Color::hex(0x3F7FD9), "https://play.google.com/store/apps/details?id=com.flurry.icehop"},
      {"Leaf Glide", Color::hex(0xFFE2B8), Color::hex(0xE07B22), "https://play.google.com/store/apps/details?id=com.flurry.leafglide"},
  };
  // The previews share one place on the card, so they are alternatives; each goes to CrossPromo
  // together with its name and link.
  for (const Entry& e : games)
    promo->games.push_back({e.name, preview(card, std::string("Preview ") + e.name, e.back, e.ball), e.link});
}

}  // namespace flurry::scenes
