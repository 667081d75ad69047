#include <gtest/gtest.h>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/trail.h"

using namespace flurry;

namespace {
// A snow platform (x -5..5) beside a plain one (x 5..15), both with their top at y = 0, and a
// ball with a collider of its own rolling over them.
struct TrailFixture : ::testing::Test {
  Engine e;
  Transform* ball = nullptr;
  SnowTrail* trail = nullptr;

  BoxCollider* platform(const char* n, float x, bool snow) {
    auto* go = GameObject::create(n);
    go->transform()->setPosition({x, -0.5f, 0});
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {10, 1, 10};
    box->snow = snow;
    return box;
  }
  void SetUp() override {
    e.createScene("T");
    platform("snow", 0, true);
    platform("plain", 10, false);
    auto* go = GameObject::create("ball");
    go->transform()->setPosition({-4, 0, 0});
    go->AddComponent<SphereCollider>()->center = {0, 0.5f, 0};
    trail = go->AddComponent<SnowTrail>();
    trail->rate = 0.1f;
    ball = go->transform();
    e.frame(1 / 60.f);
  }
  // Rolls the ball in a straight line, `steps` frames.
  void roll(Vector3 to, int steps) {
    Vector3 from = ball->position();
    for (int i = 1; i <= steps; ++i) {
      ball->setPosition(Vector3::LerpUnclamped(from, to, float(i) / steps));
      e.frame(1 / 60.f);
    }
  }
};
}  // namespace

TEST_F(TrailFixture, GrowsOnSnowOnlyAndKeepsWhatGameCodeWrites) {
  roll({4, 0, 0}, 80);  // 8 units of snow
  EXPECT_TRUE(trail->onSnow());
  EXPECT_NEAR(trail->totalLengthDrawn, 0.8f, 1e-3f);
  roll({6, 0, 0}, 20);  // off the snow edge
  float atEdge = trail->totalLengthDrawn;
  roll({14, 0, 0}, 80);  // 8 units of plain ground
  EXPECT_FALSE(trail->onSnow());
  EXPECT_EQ(trail->totalLengthDrawn, atEdge);

  // Spending snow sticks: growth goes on from the written value.
  trail->totalLengthDrawn = 0.25f;
  roll({-4, 0, 0}, 1);  // a teleport back onto the snow draws nothing
  EXPECT_EQ(trail->totalLengthDrawn, 0.25f);
  roll({-4, 0, 2}, 20);  // 2 units, only the horizontal part counts
  EXPECT_NEAR(trail->totalLengthDrawn, 0.45f, 1e-3f);
  for (int i = 0; i < 30; ++i) e.frame(1 / 60.f);  // standing still
  EXPECT_NEAR(trail->totalLengthDrawn, 0.45f, 1e-3f);
  roll({-4, 0.4f, 2}, 10);  // going up draws nothing
  EXPECT_NEAR(trail->totalLengthDrawn, 0.45f, 1e-3f);
}

TEST_F(TrailFixture, FurrowPointsAreSpacedBoundedAndFade) {
  // 16 units at 0.08 a frame, closer than the spacing: more points than are kept.
  roll({4, 0, 0}, 100);
  roll({-4, 0, 0.5f}, 100);
  const auto& pts = trail->points();
  ASSERT_GE(pts.size(), 2u);
  EXPECT_EQ(pts.size(), size_t(SnowTrail::kMaxPoints));
  for (size_t i = 1; i < pts.size(); ++i)
    EXPECT_GE(Vector3::Distance(pts[i - 1].position, pts[i].position), trail->minVertexDistance - 1e-4f);
  EXPECT_NEAR(pts.back().position.y, 0.0f, 1e-3f);  // laid on the ground
  for (int i = 0; i < int(trail->lifetime * 60) + 10; ++i) e.frame(1 / 60.f);
  EXPECT_TRUE(trail->points().empty());
}

TEST(Trail, SnowFlagOnATilesTriggerBoxCountsThroughItsSolidBox) {
  // A tile as the level builds it: a solid floor and a taller trigger volume on one object,
  // the snow flag on the trigger. The ray starts inside the trigger, which rays never report.
  Engine e;
  e.createScene("T");
  auto* tile = GameObject::create("tile");
  tile->tag = "cude";
  tile->transform()->setPosition({0, -0.5f, 0});
  tile->AddComponent<BoxCollider>()->size = {10, 1, 10};
  auto* volume = tile->AddComponent<BoxCollider>();
  volume->size = {10, 3, 10};
  volume->isTrigger = true;
  volume->snow = true;
  auto* ball = GameObject::create("ball");
  ball->transform()->setPosition({-4, 0, 0});
  auto* trail = ball->AddComponent<SnowTrail>();
  trail->rate = 1.0f;
  e.frame(1 / 60.f);
  for (int i = 1; i <= 20; ++i) {
    ball->transform()->setPosition({-4 + i * 0.1f, 0, 0});
    e.frame(1 / 60.f);
  }
  EXPECT_NEAR(trail->totalLengthDrawn, 2.0f, 1e-3f);
}
