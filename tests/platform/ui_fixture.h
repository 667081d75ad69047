#pragma once
// A tiny UI world for tests: an engine with one scene, a 1080×1920 screen, clean input.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace flurry::testing {

class UiFixture : public ::testing::Test {
 protected:
  Engine e;
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    e.createScene("T");
    Input::reset();
    Joystick::clearScripted();
    Canvas::setScreenSize(1080, 1920);
  }
  void TearDown() override {
    Canvas::setWorldProjector({});
    Input::reset();
    Joystick::clearScripted();
    Canvas::setScreenSize(1080, 1920);
    Time::timeScale = 1;
  }

  GameObject* canvas(int sortOrder = 0) {
    auto* g = GameObject::create("Canvas");
    g->AddComponent<Canvas>()->sortOrder = sortOrder;
    return g;
  }
  /// A child rect anchored at one point of its parent.
  GameObject* rect(GameObject* parent, Vector2 anchor, Vector2 size, Vector2 offset = {}, Vector2 pivot = {0.5f, 0.5f}) {
    auto* g = GameObject::create("Rect", parent->transform());
    g->AddComponent<RectTransform>()->place(anchor, size, offset, pivot);
    return g;
  }
  /// A plain image button of 400×400 canvas units at the canvas centre.
  Button* centreButton(GameObject* parent, int* clicks) {
    auto* g = rect(parent, {0.5f, 0.5f}, {400, 400});
    g->AddComponent<Image>();
    auto* b = g->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  void frame() { e.frame(kDt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void press(Vector2 p) {
    Input::feedPointer(p.x, p.y, true);
    frame();
  }
  void drag(Vector2 p) {
    Input::feedPointer(p.x, p.y, true);
    frame();
  }
  void lift(Vector2 p) {
    Input::feedPointer(p.x, p.y, false);
    frame();
  }
  void tap(Vector2 p) {
    press(p);
    lift(p);
  }
  static Vector2 centre() { return {Canvas::screenWidth() * 0.5f, Canvas::screenHeight() * 0.5f}; }
};

}  // namespace flurry::testing
