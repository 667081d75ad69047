/*
 * Shows one message at a time on a panel that is built once and then reused. show stores the text
 * and its start time, sizes the panel and activates it; LateUpdate hides it when the time is up.
 * The component sits on the root object and only the child panel is switched off, so hiding a
 * message leaves the root itself active.
 */
#include "platform/toast.h"

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/time.h"

namespace flurry {
namespace {
constexpr float kMaxWidth = 900;   // canvas units, text wraps inside
// Padding is per side, so text wraps at 900 - 2 * 44 = 812 units.
constexpr float kPadX = 44, kPadY = 26;
constexpr float kBottomGap = 240;  // above the bottom edge, clear of the joystick's usual spot
}  // namespace

Toast* Toast::ensure() {
  if (Toast* t = instance_.get()) return t;
  GameObject* root = GameObject::create("Toast");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortOrder = 30000;  // over every panel and the loading cover
  Toast* toast = root->AddComponent<Toast>();
  GameObject* bodyGo = GameObject::create("ToastPanel", root->transform());
  auto* rt = bodyGo->AddComponent<RectTransform>();
  rt->place({0.5f, 0}, {400, 100}, {0, kBottomGap}, {0.5f, 0});
  auto* img = bodyGo->AddComponent<Image>();
  img->color = Color(0.08f, 0.09f, 0.12f, 0.88f);
  img->cornerRadius = 30;
  img->raycastTarget = false;
  GameObject* labelGo = GameObject::create("ToastText", bodyGo->transform());
  RectTransform::of(labelGo)->stretch();
  auto* txt = labelGo->AddComponent<Text>();
  txt->fontSize = 44;
  txt->color = Color::white();
  // The panel starts hidden, so building it shows nothing until show has filled and sized it.
  bodyGo->SetActive(false);
  toast->body = rt;
  toast->panel = img;
  toast->label = txt;
  SceneManager::DontDestroyOnLoad(root);
  instance_ = toast;
  return toast;
}

void Toast::show(const std::string& text) {
  // What the player was told goes to the log too, so a run can be read back afterwards.
  Log::info("toast: " + text);
  Toast* t = ensure();
  t->text_ = text;
  // Restarts the full duration, even when the same text is shown again.
  t->shownAt_ = Time::unscaledTime;
  Text* label = t->label.get();
  RectTransform* body = t->body.get();
  if (!label || !body) return;
  label->text = text;
  // Size the panel to the text, wrapping long messages.
  const Font& f = Font::main();
  float width = 0;
  auto lines = label->lines(kMaxWidth - 2 * kPadX);
  for (auto& l : lines) width = std::max(width, f.measure(l, label->fontSize));
  float lineH = f.lineHeight() * label->fontSize / f.bakeSize() * label->lineSpacing;
  // Text 300 units wide gives a panel 388 wide. The cap holds the panel at 900 even when a single
  // unbreakable word measures more than 812.
  body->sizeDelta = {std::min(width, kMaxWidth - 2 * kPadX) + 2 * kPadX, lineH * float(lines.size()) + 2 * kPadY};
  body->gameObject()->SetActive(true);
}

std::string Toast::current() {
  Toast* t = instance_.get();
  // Checks the time itself, so an expired message is not reported even before LateUpdate has
  // cleared it.
  if (!t || t->text_.empty() || Time::unscaledTime - t->shownAt_ >= kDuration) return "";
  return t->text_;
}

void Toast::dismiss() {
  // Reads the instance directly instead of calling ensure, so dismissing before any message builds
  // nothing.
  if (Toast* t = instance_.get()) {
    t->text_.clear();
    if (RectTransform* b = t->body.get()) b->gameObject()->SetActive(false);
  }
}

void Toast::LateUpdate() {
  RectTransform* b = body.get();
  if (b && b->gameObject()->activeSelf() && Time::unscaledTime - shownAt_ >= kDuration) {
    text_.clear();
    b->gameObject()->SetActive(false);
  }
}

}  // namespace flurry
