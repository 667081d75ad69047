#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/spline.h"

using namespace flurry;

namespace {
// A straight 10-unit path along +z with markers at 0.25, 0.5 and 1.0.
struct SplineFixture : ::testing::Test {
  Engine e;
  SplineComputer* path = nullptr;
  SplineFollower* ball = nullptr;
  std::vector<std::string> crossed;
  std::vector<double> ends;

  void SetUp() override {
    e.createScene("T");
    path = GameObject::create("path")->AddComponent<SplineComputer>();
    path->points = {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}};
    path->triggerGroups.resize(1);
    for (double at : {0.25, 0.5, 1.0}) {
      auto& t = path->triggerGroups[0].AddTrigger(at, "m" + std::to_string(int(at * 100)));
      std::string n = t.name;
      t.AddListener([this, n](SplineFollower*) { crossed.push_back(n); });
    }
    ball = GameObject::create("ball")->AddComponent<SplineFollower>();
    ball->spline = path;
    ball->followSpeed = 5.0f;
    ball->onEndReached.add([this](double p) { ends.push_back(p); });
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) e.frame(1 / 60.f);
  }
};
}  // namespace

TEST(SplinePath, CurvePassesThroughItsPointsAndProjects) {
  Engine e;
  e.createScene("T");
  auto* s = GameObject::create("s")->AddComponent<SplineComputer>();
  s->points = {{0, 0, 0}, {4, 0, 4}, {8, 0, 0}};
  float len = s->CalculateLength();
  EXPECT_GT(len, 2 * std::sqrt(32.0f) - 1e-3f);  // never shorter than the chords
  EXPECT_LT(len, 2 * std::sqrt(32.0f) * 1.2f);
  EXPECT_NEAR(Vector3::Distance(s->EvaluatePosition(0), {0, 0, 0}), 0, 1e-5);
  EXPECT_NEAR(Vector3::Distance(s->EvaluatePosition(1), {8, 0, 0}), 0, 1e-5);
  // Symmetric path: its middle is the middle point, where it runs along +x.
  EXPECT_NEAR(Vector3::Distance(s->EvaluatePosition(0.5), {4, 0, 4}), 0, 0.05);
  EXPECT_NEAR(s->EvaluateDirection(0.5).x, 1.0, 0.01);
  EXPECT_NEAR(s->Project({4, 0, 10}), 0.5, 0.01);
  EXPECT_NEAR(s->percentAtDistance(len / 4), 0.25, 1e-6);
  EXPECT_EQ(s->percentAtDistance(len * 3), 1.0);

  // Changing the points rebuilds the path; one point or none is a spot of length 0.
  s->points = {{1, 2, 3}};
  EXPECT_EQ(s->CalculateLength(), 0.0f);
  EXPECT_EQ(s->EvaluatePosition(0.7), (Vector3{1, 2, 3}));
  s->points.clear();
  EXPECT_EQ(s->Project({5, 5, 5}), 0.0);
  EXPECT_EQ(s->triggerGroup(0), nullptr);  // logged, not a crash
}

TEST_F(SplineFixture, FollowerMovesAtItsSpeedAndRaisesEachTriggerOnce) {
  run(30);  // 0.5 s at 5 units/s: 2.5 of 10 units
  EXPECT_NEAR(ball->percent(), 0.25, 1e-3);
  EXPECT_NEAR(ball->transform()->position().z, 2.5f, 0.01f);
  EXPECT_NEAR(ball->transform()->forward().z, 1.0f, 1e-3f);
  run(100);  // well past the end
  EXPECT_EQ(crossed, (std::vector<std::string>{"m25", "m50", "m100"}));
  EXPECT_EQ(ends, (std::vector<double>{1.0}));
  EXPECT_EQ(ball->percent(), 1.0);

  // Going over the same ground again after a restart raises the markers again.
  ball->Restart(0.4);
  crossed.clear();
  run(80);
  EXPECT_EQ(crossed, (std::vector<std::string>{"m50", "m100"}));
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(SplineFixture, FollowOffStopsAndStartPositionIsTaken) {
  ball->startPosition = 0.5;
  ball->follow = false;
  run(30);
  EXPECT_EQ(ball->percent(), 0.5);
  EXPECT_NEAR(ball->transform()->position().z, 5.0f, 1e-3f);
  EXPECT_TRUE(crossed.empty());  // being put on a marker is not crossing it
  ball->follow = true;
  run(6);
  EXPECT_GT(ball->percent(), 0.5);
  EXPECT_EQ(crossed, std::vector<std::string>{});
}

TEST_F(SplineFixture, ListenersMayRemoveThemselvesAndTriggerTypesPickTheDirection) {
  // An end listener that takes itself off, as a ride does after its first end.
  int rideEnds = 0;
  ListenerId id = 0;
  id = ball->onEndReached.add([&](double) {
    ++rideEnds;
    ball->onEndReached.remove(id);
  });
  path->triggerGroups[0].triggers[1].type = SplineTriggerType::Backward;  // m50
  ball->wrapMode = SplineWrapMode::Loop;
  run(270);  // 4.5 s: two laps and a quarter
  EXPECT_EQ(rideEnds, 1);
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_EQ(crossed, (std::vector<std::string>{"m25", "m100", "m25", "m100", "m25"}));

  // Backwards, only the backward marker and the start notice fire.
  crossed.clear();
  double begin = -1;
  ball->onBeginningReached.add([&](double p) { begin = p; });
  ball->wrapMode = SplineWrapMode::Clamp;
  ball->setPercent(0.9);
  ball->followSpeed = -5.0f;
  run(120);
  EXPECT_EQ(crossed, std::vector<std::string>{"m50"});
  EXPECT_EQ(begin, 0.0);
  EXPECT_EQ(ball->percent(), 0.0);
}

TEST_F(SplineFixture, FollowerWithoutPathOrDestroyedPathStaysPut) {
  ball->transform()->setPosition({7, 7, 7});
  ball->spline = nullptr;
  run(10);
  EXPECT_EQ(ball->transform()->position(), (Vector3{7, 7, 7}));
  ball->spline = path;
  Destroy(path->gameObject());
  run(10);  // the handle reads null once the path is gone
  EXPECT_EQ(ball->spline.get(), nullptr);
}
