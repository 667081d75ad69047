/*
 * Checks that frame time is clamped and scaled before it reaches the fixed steps and Update, and
 * that random ranges keep to their bounds and repeat under the same seed. StepCounter records the
 * number of fixed steps and the last delta that Update saw.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/object.h"
#include "platform/random.h"

using namespace flurry;

namespace {
struct StepCounter : Component {
  int steps = 0;
  float lastDelta = -1;
  void FixedUpdate() override { ++steps; }
  void Update() override { lastDelta = Time::deltaTime; }
};
}  // namespace

TEST(Time, LongFrameIsClampedAndTimeScaleZeroStopsPhysics) {
  Engine e;
  e.createScene("T");
  auto* c = GameObject::create("c")->AddComponent<StepCounter>();
  e.frame(1.0f);  // a frame that took a whole second, say a stall
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
  EXPECT_FLOAT_EQ(c->lastDelta, 0.1f);
  EXPECT_EQ(c->steps, 5) << "0.1 s of physics in 0.02 s steps";
  c->steps = 0;
  Time::timeScale = 0.5f;
  e.runFor(1.0);
  // One real second at half speed is 0.5 s of game time, or 25 steps of 0.02 s, give or take one
  // at the edges.
  EXPECT_NEAR(c->steps, 25, 1) << "half speed: half the steps";
  c->steps = 0;
  Time::timeScale = 0;
  double before = Time::time;
  e.runFor(1.0);
  EXPECT_EQ(c->steps, 0);
  EXPECT_EQ(Time::time, before);
  EXPECT_FLOAT_EQ(c->lastDelta, 0.0f);
  e.frame(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(Time::unscaledDeltaTime, 0.0f) << "a nonsense delta counts as no time";
}

TEST(Random, RangesAndSeeding) {
  Random::seed(7);
  std::set<int> seen;
  bool floatLow = false, floatHigh = false;
  // The bands at both ends are 0.01 wide out of 4, so about 50 of the 20000 draws should land in
  // each.
  for (int i = 0; i < 20000; ++i) {
    int v = Random::range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3) << "the upper bound of an int range is excluded";
    seen.insert(v);
    float f = Random::range(5.0f, 9.0f);
    ASSERT_GE(f, 5.0f);
    ASSERT_LE(f, 9.0f);
    floatLow |= f < 5.01f;
    floatHigh |= f > 8.99f;
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_TRUE(floatLow && floatHigh);
  EXPECT_EQ(Random::range(4, 4), 4) << "an empty range gives its start";
  Random::seed(99);
  int a = Random::range(0, 1000000);
  Random::seed(99);
  EXPECT_EQ(Random::range(0, 1000000), a);
}
