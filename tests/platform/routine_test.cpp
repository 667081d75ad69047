/*
 * Checks when coroutine waits resume and what ends them. Waiter's routines append words to marks
 * as they run, so the order and number of entries show how far each one got. Fixture builds an
 * engine with one Waiter and advances it in frames of 1/60 s, so the frame counts are chosen to
 * land a little before or after a wait is due.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/routine_scheduler.h"

using namespace flurry;

namespace {
struct Waiter : Component {
  std::vector<std::string> marks;
  bool gate = false;
  Routine scaled() {
    co_await seconds(1.0f);
    marks.push_back("scaled");
  }
  Routine real() {
    co_await realtime(1.0f);
    marks.push_back("real");
  }
  Routine step() {
    marks.push_back("step-begin");
    co_await nextFrame();
    marks.push_back("step-end");
  }
  Routine outer() {
    marks.push_back("outer-begin");
    co_await step();
    co_await until([this] { return gate; });
    marks.push_back("outer-end");
  }
  Routine forever() {
    for (;;) {
      co_await seconds(0.1f);
      marks.push_back("tick");
    }
  }
};

struct Fixture : ::testing::Test {
  Engine e;
  Waiter* w = nullptr;
  void SetUp() override {
    e.createScene("T");
    w = GameObject::create("w")->AddComponent<Waiter>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(1.0f / 60.0f);
  }
};
using Routines = Fixture;
}  // namespace

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileRealTimeGoesOn) {
  w->startRoutine(w->scaled());
  w->startRoutine(w->real());
  Time::timeScale = 0.0f;
  frames(120);  // two real seconds
  EXPECT_EQ(w->marks, (std::vector<std::string>{"real"}));
  Time::timeScale = 1.0f;
  // 59 frames give about 0.983 s of scaled time, just short of the wait; the two after them bring
  // it to about 1.017 s.
  frames(59);
  EXPECT_EQ(w->marks.size(), 1u) << "one scaled second has not passed yet";
  frames(2);
  EXPECT_EQ(w->marks, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Routines, RunsToFirstWaitAtOnceAndNestsWithUntil) {
  w->startRoutine(w->outer());
  // No frame has run yet: startRoutine carries outer() into step() and on to its first co_await
  // within the call itself.
  EXPECT_EQ(w->marks, (std::vector<std::string>{"outer-begin", "step-begin"}));
  frames(1);
  EXPECT_EQ(w->marks.back(), "step-end");
  frames(5);
  EXPECT_EQ(w->marks.back(), "step-end") << "waits for the gate";
  w->gate = true;
  frames(1);
  EXPECT_EQ(w->marks.back(), "outer-end");
  EXPECT_EQ(e.routines().count(), 0u);
}

TEST_F(Routines, StopWithDeactivationDestroyAndHandle) {
  w->startRoutine(w->forever());
  frames(13);  // 0.216 s: two ticks
  EXPECT_EQ(w->marks.size(), 2u);
  w->gameObject()->SetActive(false);
  frames(30);
  EXPECT_EQ(w->marks.size(), 2u) << "deactivation stops routines";
  w->gameObject()->SetActive(true);
  frames(30);
  EXPECT_EQ(w->marks.size(), 2u) << "they do not come back on reactivation";

  RoutineHandle h = w->startRoutine(w->forever());
  // Seven frames are about 0.117 s, enough for one 0.1 s wait but not two, so the count goes from
  // 2 to 3.
  frames(7);
  EXPECT_EQ(w->marks.size(), 3u);
  w->stopRoutine(h);
  frames(30);
  EXPECT_EQ(w->marks.size(), 3u);

  bool called = false;
  w->invoke(0.5f, [&] { called = true; });
  w->startRoutine(w->forever());
  // Both are still pending here; the invoke would have come due halfway through the 60 frames.
  Destroy(w->gameObject());
  frames(60);
  EXPECT_FALSE(called) << "an invoke dies with its object";
  EXPECT_EQ(e.routines().count(), 0u);
}

TEST_F(Routines, InvokeFiresOnceAfterItsDelayAndNotOnInactiveObjects) {
  int calls = 0;
  w->invoke(0.25f, [&] { ++calls; });
  // 14 frames are 0.233 s, under the delay, and 16 are 0.267 s, over it.
  frames(14);
  EXPECT_EQ(calls, 0);
  frames(2);
  EXPECT_EQ(calls, 1);
  frames(60);
  EXPECT_EQ(calls, 1);
  w->gameObject()->SetActive(false);
  EXPECT_FALSE(bool(w->invoke(0.1f, [&] { ++calls; }))) << "nothing starts on an inactive object";
}
