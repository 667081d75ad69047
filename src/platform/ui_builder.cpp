/*
 * Builds UI elements in code by layering small helpers: one stretches an object over its parent,
 * another places it at an anchor, and the rest add components to what these return. Composite
 * controls put their background image and their behaviour on the same object, with labels, fills
 * and marks as children. Proportions such as corner radius and outline are derived from the size
 * passed in, so they are set once here and do not follow later changes to the size.
 */
#include "platform/ui_builder.h"

#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/joystick.h"
#include "platform/rect_transform.h"
#include "platform/slider.h"
#include "platform/text.h"
#include "platform/toggle.h"

namespace flurry {

GameObject* UiBuilder::canvas(const std::string& name, int sortOrder) {
  GameObject* g = GameObject::create(name);
  g->AddComponent<Canvas>()->sortOrder = sortOrder;
  return g;
}

// A null parent is passed on as a null parent transform. The rect transform is set up here, before
// callers add their own components.
GameObject* UiBuilder::fill(GameObject* parent, const std::string& name) {
  GameObject* g = GameObject::create(name, parent ? parent->transform() : nullptr);
  RectTransform::of(g)->stretch();
  return g;
}

GameObject* UiBuilder::rect(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset) {
  GameObject* g = GameObject::create(name, parent ? parent->transform() : nullptr);
  RectTransform::of(g)->place(anchor, size, offset);
  return g;
}

// Tests the ASCII range directly, independent of locale. Bytes of multi-byte UTF-8 characters fall
// outside it and pass unchanged, so accented letters keep their case and stay intact.
std::string UiBuilder::buttonCase(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

Image* UiBuilder::cover(GameObject* parent, const std::string& name, Color color) {
  auto* img = fill(parent, name)->AddComponent<Image>();
  img->color = color;
  return img;
}

Image* UiBuilder::image(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
                        Color color, float cornerRadius, const std::string& sprite) {
  auto* img = rect(parent, name, anchor, size, offset)->AddComponent<Image>();
  img->color = color;
  img->cornerRadius = cornerRadius;
  // An empty name leaves the image's sprite setting untouched.
  if (!sprite.empty()) img->setSprite(sprite);
  return img;
}

Text* UiBuilder::text(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
                      const std::string& s, float fontSize) {
  auto* t = rect(parent, name, anchor, size, offset)->AddComponent<Text>();
  t->text = s;
  t->fontSize = fontSize;
  // The outline scales with the type: size 48 gets 2.88 units. Changing fontSize on the returned
  // text does not update it.
  t->outlineWidth = fontSize * 0.06f;
  t->outlineColor = Color(0, 0, 0, 0.6f);
  return t;
}

Button* UiBuilder::button(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
                          const std::string& label, Color color, std::function<void()> onClick) {
  // The corner radius is a quarter of the shorter side: a 400 by 120 button gets 30.
  Image* img = image(parent, name, anchor, size, offset, color, std::min(size.x, size.y) * 0.25f);
  GameObject* g = img->gameObject();
  auto* b = g->AddComponent<Button>();
  // An empty function is not registered; callers can add listeners to the returned button later.
  if (onClick) b->onClick.AddListener(std::move(onClick));
  if (!label.empty()) {
    GameObject* holder = fill(g, "Label");
    // Inset from the edges and shrunk to fit: a label never spills over its button, at any
    // window size (the canvas scales the button and its label alike).
    RectTransform::of(holder)->sizeDelta = {-24, -16};
    auto* t = holder->AddComponent<Text>();
    t->text = buttonCase(label);
    // A height of 120 gives 54; from 160 upwards the cap of 72 holds.
    t->fontSize = std::min(size.y * 0.45f, 72.0f);
    t->bestFit = true;
    // Keeps the lower bound from exceeding the starting size on small buttons: a height of 40
    // gives a font size of 18, so the minimum is 18 too.
    t->minFontSize = std::min(28.0f, t->fontSize);
    t->outlineWidth = t->fontSize * 0.06f;
    t->outlineColor = Color(0, 0, 0, 0.5f);
  }
  return b;
}

Slider* UiBuilder::slider(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
                          Color back, Color fillColor) {
  // A radius of half the height rounds the ends fully: a bar 40 high gets 20. The fill uses the
  // same radius to match.
  Image* bg = image(parent, name, anchor, size, offset, back, size.y * 0.5f);
  GameObject* g = bg->gameObject();
  GameObject* f = fill(g, "Fill");
  auto* fi = f->AddComponent<Image>();
  fi->color = fillColor;
  fi->cornerRadius = size.y * 0.5f;
  // Leaves the pointer to the background image, whose object carries the Slider.
  fi->raycastTarget = false;
  auto* s = g->AddComponent<Slider>();
  // Relies on fill() having given the child its rect transform.
  s->fillRect = f->GetComponent<RectTransform>();
  return s;
}

Toggle* UiBuilder::toggle(GameObject* parent, const std::string& name, Vector2 anchor, float size, Vector2 offset, bool on) {
  // The box and its mark both scale from size: 60 gives corners of 12 and a centred mark of 48.
  Image* box = image(parent, name, anchor, {size, size}, offset, Color::white(), size * 0.2f);
  GameObject* g = box->gameObject();
  Image* mark = image(g, "Check", {0.5f, 0.5f}, {size * 0.8f, size * 0.8f}, {}, Color::hex(0x2FA84F), 0, "check");
  mark->raycastTarget = false;
  auto* t = g->AddComponent<Toggle>();
  t->graphic = mark;
  t->isOn = on;
  // isOn is written directly, so the mark is brought into line by hand, after both fields are set.
  t->syncGraphic();
  return t;
}

// Stretched over the whole canvas rather than placed at an anchor.
Joystick* UiBuilder::joystick(GameObject* canvas) { return fill(canvas, "Joystick")->AddComponent<Joystick>(); }

}  // namespace flurry
