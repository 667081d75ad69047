/*
 * Checks the easing curves as plain functions, then runs tweens inside a small engine that the
 * tests step by hand at 60 frames a second. TweenFixture makes the scene before the box, and its
 * tests start a tween, advance a counted number of frames and read the value back. Nothing waits
 * on the wall clock, so the expectations rest on frame counts: 30 frames are half a second.
 */
#include <gtest/gtest.h>

#include "platform/object.h"
#include "platform/tween.h"

using namespace flurry;

TEST(Tween, EveryEaseStartsAtZeroAndEndsAtOne) {
  const Ease all[] = {Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine,   Ease::InQuad,
                      Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic,
                      Ease::InBack,    Ease::OutBack,   Ease::InOutBack,  Ease::InBounce,    Ease::OutBounce,
                      Ease::InOutBounce, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic};
  for (Ease e : all) {
    EXPECT_NEAR(evaluateEase(e, 0.0f), 0.0f, 1e-5f) << int(e);
    EXPECT_NEAR(evaluateEase(e, 1.0f), 1.0f, 1e-5f) << int(e);
  }
  // Shapes that the game's motions rely on.
  EXPECT_GT(evaluateEase(Ease::OutBack, 0.7f), 1.0f) << "OutBack overshoots";
  EXPECT_LT(evaluateEase(Ease::InOutBack, 0.1f), 0.0f) << "InOutBack pulls back first";
  EXPECT_NEAR(evaluateEase(Ease::InOutSine, 0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(evaluateEase(Ease::Linear, 0.25f), 0.25f, 1e-6f);
}

namespace {
struct TweenFixture : ::testing::Test {
  Engine e;
  GameObject* go = nullptr;
  void SetUp() override {
    e.createScene("T");
    go = GameObject::create("box");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(1.0f / 60.0f);
  }
};
}  // namespace

TEST_F(TweenFixture, MoveReachesEndpointAndCompletesOnce) {
  int done = 0;
  Tween::move(go->transform(), {6, 0, 0}, 1.0f).setEase(Ease::OutBack).onComplete([&] { ++done; });
  // Half of the move's time, where an even pace would stand at 3. The 40 frames after that bring
  // the total to about 1.17 s, past the end, so a second completion would show up in the count.
  frames(30);
  float mid = go->transform()->position().x;
  EXPECT_GT(mid, 3.0f);
  frames(40);
  EXPECT_FLOAT_EQ(go->transform()->position().x, 6.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(e.tweens().count(), 0u);
}

TEST_F(TweenFixture, YoyoLoopsReturnAndDelayWaits) {
  int steps = 0, done = 0;
  Tween::scale(go->transform(), {2, 2, 2}, 0.5f)
      .setEase(Ease::Linear)
      .setLoops(2, LoopType::Yoyo)
      .setDelay(0.5f)
      .onStepComplete([&] { ++steps; })
      .onComplete([&] { ++done; });
  // The 0.5 s delay lasts 30 frames, so 29 stop just short of it. With 31 more, 60 frames make 1.0
  // s, the delay plus one loop, and the last 40 run past the end at 1.5 s.
  frames(29);
  EXPECT_FLOAT_EQ(go->transform()->localScale.x, 1.0f) << "still in its delay";
  frames(31);  // end of the first loop
  EXPECT_NEAR(go->transform()->localScale.x, 2.0f, 1e-3f);
  EXPECT_EQ(steps, 1);
  frames(40);
  EXPECT_NEAR(go->transform()->localScale.x, 1.0f, 1e-4f) << "yoyo comes back";
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenFixture, InfiniteLoopKillAndKillWithComplete) {
  float v = 0;
  Tween t = Tween::value(0, 10, 0.25f, [&](float x) { v = x; }).setEase(Ease::Linear).setLoops(-1);
  // Two seconds are eight rounds of the 0.25 s tween.
  frames(120);
  EXPECT_TRUE(t.isActive());
  t.kill();
  float frozen = v;
  frames(10);
  EXPECT_EQ(v, frozen);
  EXPECT_FALSE(t.isActive());

  int done = 0;
  Tween::localMove(go->transform(), {0, 3, 0}, 5.0f).onComplete([&] { ++done; });
  EXPECT_EQ(Tween::kill(go, /*complete=*/true), 1);
  EXPECT_FLOAT_EQ(go->transform()->localPosition.y, 3.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenFixture, UnscaledTweenRunsThroughFreezeAndTweensDieWithTarget) {
  float a = 0, b = 0;
  Tween::value(0, 1, 0.5f, [&](float x) { a = x; }, go).setEase(Ease::Linear).setUpdate(true);
  Tween::value(0, 1, 0.5f, [&](float x) { b = x; }, go).setEase(Ease::Linear);
  Time::timeScale = 0;
  frames(40);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.0f);
  Time::timeScale = 1;
  // Only one more frame runs while the box exists, which moves b by about (1/60) / 0.5 = 0.03,
  // hence the bound of 0.1 below.
  Destroy(go);
  frames(1);  // the object lives to the end of this frame
  float last = b;
  frames(40);
  EXPECT_FLOAT_EQ(b, last) << "the target went, so did its tween";
  EXPECT_LT(b, 0.1f);
  EXPECT_EQ(e.tweens().count(), 0u);
}
