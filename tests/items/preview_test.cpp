// The shop's preview: the drag pad turning its target with a flick that dies away, its limits,
// the wheel zoom, and the camera's view change.
#include "items/object_transform_touch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "items/smooth_orbit_viewchanger.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/orbit_camera.h"
#include "platform/ui_fixture.h"

using namespace flurry;

namespace {

class PreviewTest : public flurry::testing::UiFixture {
 protected:
  ObjectTransformTouch* touch = nullptr;
  Transform* target = nullptr;

  /// A 600×600 pad at the screen centre turning an object of its own, in mouse mode.
  void build() {
    GameObject* pad = rect(canvas(), {0.5f, 0.5f}, {600, 600});
    pad->AddComponent<Image>()->color = Color::clear();
    auto* area = pad->AddComponent<PointerArea>();
    target = GameObject::create("Turntable")->transform();
    touch = pad->AddComponent<ObjectTransformTouch>();
    touch->target = target;
    touch->pad = area;
    touch->InputSelection = ObjectTransformTouch::MOUSE;
    frame();
  }
  /// A mouse drag from `from` by `step` per frame for `n` frames, then the release.
  void mouseDrag(Vector2 from, Vector2 step, int n) {
    press(from);
    for (int i = 1; i <= n; ++i) drag(from + step * float(i));
    lift(from + step * float(n));
  }
  float yaw() const { return touch->rotationYAxis; }
};

TEST_F(PreviewTest, AFlickTurnsTheTargetAndDiesAway) {
  build();
  mouseDrag(centre(), {20, 0}, 5);
  const float v0 = touch->velocityX;
  ASSERT_GT(v0, 0.5f);
  const float yawAtRelease = yaw();
  // At smoothTime 2 a velocity keeps 1 - 2/60 of itself a frame: half in about 0.35 s.
  frames(21);
  EXPECT_NEAR(touch->velocityX / v0, std::pow(1.0f - 2.0f / 60.0f, 21.0f), 0.02f);
  EXPECT_NEAR(touch->velocityX / v0, 0.5f, 0.05f);
  frames(300);
  EXPECT_LT(std::fabs(touch->velocityX), 0.01f);
  const float resting = yaw();
  EXPECT_GT(resting, yawAtRelease + 10);
  frames(30);
  EXPECT_NEAR(yaw(), resting, 0.5f);
  // The target shows the turn (the yaw is applied negated).
  EXPECT_NEAR(target->rotation().eulerAngles().y, std::fmod(360.0f - std::fmod(resting, 360.0f), 360.0f), 0.5f);
}

TEST_F(PreviewTest, OnlyDragsOnTheHeldPadTurnAndTouchesAreIgnoredInMouseMode) {
  build();
  // Pressed off the pad: the drag is nobody's.
  mouseDrag({40, 40}, {30, 0}, 5);
  EXPECT_EQ(touch->velocityX, 0.0f);
  for (int i = 0; i < 6; ++i) {
    Input::feedTouch(1, 540 + 30.0f * float(i), 960, true);
    frame();
  }
  Input::feedTouch(1, 720, 960, false);
  frame();
  EXPECT_EQ(touch->velocityX, 0.0f);
  EXPECT_EQ(yaw(), 0.0f);
}

TEST_F(PreviewTest, PitchLimitsHoldWhicheverWayRoundAndTwoZerosLimitNothing) {
  build();
  struct Case {
    float a, b, lo, hi;
  };
  for (Case c : {Case{-20, 80, -20, 80}, Case{40, 15, 15, 40}, Case{0, 0, -1e9f, 1e9f}}) {
    touch->yMinLimit = c.a;
    touch->yMaxLimit = c.b;
    // A long upward drag lowers the pitch, a long downward one raises it.
    for (float dy : {-40.0f, 40.0f}) {
      touch->rotationXAxis = 20;
      touch->velocityY = 0;
      mouseDrag(centre(), {0, dy}, 12);
      frames(120);
      EXPECT_GE(touch->rotationXAxis, c.lo - 0.01f) << c.a << " " << c.b;
      EXPECT_LE(touch->rotationXAxis, c.hi + 0.01f) << c.a << " " << c.b;
      if (c.lo < -1e8f) EXPECT_GT(std::fabs(touch->rotationXAxis - 20), 80) << "unlimited";
    }
  }
  // At 80 a further downward drag stays at 80, and the pad still turns the yaw.
  touch->yMinLimit = -20;
  touch->yMaxLimit = 80;
  mouseDrag(centre(), {30, 60}, 12);
  frames(200);
  EXPECT_FLOAT_EQ(touch->rotationXAxis, 80);
  EXPECT_GT(std::fabs(touch->velocityX) + std::fabs(yaw()), 1.0f);
}

TEST_F(PreviewTest, TheWheelZoomsWithinItsLimits) {
  build();
  touch->enableZooming = true;
  touch->distance = 6;
  Input::feedScroll(0.4f);
  frame();
  EXPECT_FLOAT_EQ(touch->distance, 4);
  Input::feedScroll(10);
  frame();
  EXPECT_FLOAT_EQ(touch->distance, touch->distanceMin);
  Input::feedScroll(-100);
  frame();
  EXPECT_FLOAT_EQ(touch->distance, touch->distanceMax);
}

// Two fingers moving apart aim at the nearest distance at once; the distance glides there.
TEST_F(PreviewTest, APinchAimsAtALimitAndTheDistanceGlidesThere) {
  build();
  touch->InputSelection = ObjectTransformTouch::AUTOMATIC;
  touch->enableZooming = true;
  touch->distance = 10;
  Input::feedTouch(1, 500, 900, true);
  Input::feedTouch(2, 580, 900, true);
  frame();
  float last = touch->distance;
  for (int i = 1; i <= 30; ++i) {
    Input::feedTouch(1, 500 - 2.0f * float(i), 900, true);
    Input::feedTouch(2, 580 + 2.0f * float(i), 900, true);
    frame();
    EXPECT_LT(touch->distance, last);
    last = touch->distance;
  }
  EXPECT_GT(touch->distance, touch->distanceMin);
  EXPECT_LT(touch->distance, 10);
}

TEST_F(PreviewTest, AViewChangeTakesItsTimeThroughOneTemporaryTarget) {
  auto* cam = GameObject::create("ShopCamera")->AddComponent<OrbitCamera>();
  GameObject* pivot = GameObject::create("Pivot");
  pivot->transform()->setPosition({3, 1, 0});
  auto* view = pivot->AddComponent<SmoothOrbitViewchanger>();
  view->CamDistance = 7;
  cam->distance = 12;
  frame();
  view->setVal(cam);
  EXPECT_FLOAT_EQ(view->CamMovingSpeed, 0.1f);
  view->TriggerViewChange();
  Ref<GameObject> first = view->go;
  view->TriggerViewChange();
  frame();
  // Exactly one: the first is gone, the second is the one found.
  EXPECT_FALSE(first);
  ASSERT_TRUE(view->go);
  EXPECT_EQ(GameObject::Find(SmoothOrbitViewchanger::kTempName), view->go.get());
  EXPECT_FALSE(cam->usable);
  EXPECT_EQ(cam->target.get(), view->tempTarget.get());
  frames(int(SmoothOrbitViewchanger::kChangeSeconds * 60) + 3);
  EXPECT_FALSE(view->moving);
  EXPECT_TRUE(cam->usable);
  EXPECT_EQ(cam->target.get(), pivot->transform());
  EXPECT_EQ(GameObject::Find(SmoothOrbitViewchanger::kTempName), nullptr);
  EXPECT_NEAR(cam->distance, 7, 0.1f);
  // The view's limits are (min, max): the lower one ends below the upper one.
  EXPECT_LT(cam->yMinLimit, cam->yMaxLimit);
  EXPECT_NEAR(cam->yMinLimit, 15, 1);
  EXPECT_NEAR(cam->yMaxLimit, 40, 1);
}

}  // namespace
