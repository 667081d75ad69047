/*
 * Checks how stick input turns into a heading, then steps a Walker over a box floor with scripted
 * input. The fixture adds a floor, a joystick and a character to the UI world from UiFixture,
 * whose setup and teardown also clear the scripted stick, so one test's input does not leak into
 * the next. Movement is judged by comparing positions before and after a timed run.
 */
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/walker.h"
#include "ui_fixture.h"

using namespace flurry;

namespace {

// A floor 20 units square with its top at y = 0, and a walker standing on it at the origin.
class WalkerTest : public flurry::testing::UiFixture {
 protected:
  Walker* walker = nullptr;
  void SetUp() override {
    // The scene has to exist before the objects below are created.
    UiFixture::SetUp();
    auto* floor = GameObject::create("Floor");
    // The box is 1 high and centred at -0.5, which puts its top at 0.
    floor->transform()->localPosition = {0, -0.5f, 0};
    floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
    auto* area = GameObject::create("Joystick", canvas()->transform());
    area->AddComponent<RectTransform>()->stretch();
    auto* stick = area->AddComponent<Joystick>();
    auto* body = GameObject::create("Walker");
    body->AddComponent<CharacterController>();
    walker = body->AddComponent<Walker>();
    walker->joystick = stick;
  }
  Vector3 at() const { return walker->transform()->position(); }
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under 18 for 0.3 s does not lose
    // a frame.
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) e.frame(kDt);
  }
};

TEST(WalkerDirection, StickTurnsWithTheView) {
  struct Case {
    float h, v, yaw;
    Vector3 want;
  };
  // The view's yaw turns the stick: pushed forward, it means +z at 0 degrees, +x at 90 and -z at
  // 180. A full diagonal gives 0.7071 on each axis, so its length stays 1.
  for (Case c : {Case{0, 1, 0, {0, 0, 1}}, Case{1, 0, 0, {1, 0, 0}}, Case{0, 1, 90, {1, 0, 0}},
                 Case{0, 1, 180, {0, 0, -1}}, Case{1, 1, 0, {0.7071f, 0, 0.7071f}}, Case{0, 0, 45, {0, 0, 0}}}) {
    Vector3 d = Walker::directionFor(c.h, c.v, c.yaw);
    EXPECT_NEAR(d.x, c.want.x, 1e-3f) << c.h << "," << c.v << " yaw " << c.yaw;
    EXPECT_NEAR(d.y, 0.0f, 1e-6f);
    EXPECT_NEAR(d.z, c.want.z, 1e-3f) << c.h << "," << c.v << " yaw " << c.yaw;
  }
}

TEST_F(WalkerTest, WalksWhereTheStickPointsAtItsSpeedAndFacesThatWay) {
  run(0.5f);  // settle onto the floor
  EXPECT_TRUE(walker->grounded());
  const Vector3 start = at();
  Joystick::setScripted(0, 1);
  run(1.0f);
  EXPECT_NEAR(at().z - start.z, walker->speed, 0.5f);
  EXPECT_NEAR(at().x, start.x, 0.05f);
  EXPECT_NEAR(at().y, 0.0f, 0.05f);
  EXPECT_TRUE(walker->moving());
  EXPECT_NEAR(walker->planarSpeed(), walker->speed, 0.3f);
  EXPECT_GT(walker->transform()->forward().z, 0.95f);

  Joystick::setScripted(0, 0);
  run(0.3f);
  const Vector3 stopped = at();
  run(0.5f);
  EXPECT_FALSE(walker->moving());
  EXPECT_NEAR(Vector3::Distance(at(), stopped), 0.0f, 0.01f);
  EXPECT_GT(walker->transform()->forward().z, 0.95f) << "standing keeps the heading";
}

TEST_F(WalkerTest, HeldBackItStandsButOffTheEdgeItFalls) {
  run(0.3f);
  walker->canWalk = false;
  Joystick::setScripted(1, 0);
  const Vector3 start = at();
  run(1.0f);
  EXPECT_NEAR(Vector3::Distance(at(), start), 0.0f, 0.01f);

  // Past the floor's edge, still held back: gravity takes it down, faster each step.
  walker->transform()->localPosition = {15, 0, 0};
  // At x 15 the walker is beyond the floor, which ends at 10.
  run(0.5f);
  const float y1 = at().y;
  run(0.5f);
  const float y2 = at().y;
  EXPECT_LT(y1, -0.5f);
  EXPECT_LT(y2 - y1, y1) << "the second half second falls further than the first";
  EXPECT_FALSE(walker->grounded());
}

}  // namespace
