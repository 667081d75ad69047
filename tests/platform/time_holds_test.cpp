/*
 * Checks how named holds and the gameplay speed combine into Time::timeScale. The scale is 0 while
 * at least one reason is held and the gameplay scale otherwise, so a speed set during a freeze is
 * kept and appears on the last release. Time's state is static and outlives an Engine object, but
 * building an Engine resets it, which lets each case and test start with no holds and scale 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"

using namespace flurry;

namespace {

// Each case is a sequence of steps on a fresh engine, then the scale it must leave.
TEST(TimeHolds, AFreezeEndsOnlyWhenEveryReasonIsReleased) {
  // One action on Time. The kind picks which field counts: reason for a hold or release, scale for
  // a speed change, where the Hold::Pause filled in by the helper is ignored.
  struct Step {
    enum Kind { HoldIt, ReleaseIt, Scale } kind;
    Hold reason;
    float scale = 1.0f;
  };
  auto hold = [](Hold r) { return Step{Step::HoldIt, r}; };
  auto release = [](Hold r) { return Step{Step::ReleaseIt, r}; };
  auto scale = [](float s) { return Step{Step::Scale, Hold::Pause, s}; };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    float want;
  };
  // Holds act as a set, not a counter: Pause held twice and released once leaves nothing held,
  // hence 1. In the last case 2 is accepted while -1 and 0 are refused, so 2 stays.
  const Case cases[] = {
      {"nothing held runs at 1", {}, 1.0f},
      {"pause, then an ad opens and closes: still paused",
       {hold(Hold::Pause), hold(Hold::FullScreenAd), release(Hold::FullScreenAd)}, 0.0f},
      {"pause, ad, resume before the ad closes: frozen by the ad",
       {hold(Hold::Pause), hold(Hold::FullScreenAd), release(Hold::Pause)}, 0.0f},
      {"the ad curtain closing over the pause panel leaves it paused",
       {hold(Hold::AdCurtain), hold(Hold::Pause), release(Hold::AdCurtain)}, 0.0f},
      {"time-out panel, then pause and resume: still frozen",
       {hold(Hold::TimeOutPanel), hold(Hold::Pause), release(Hold::Pause)}, 0.0f},
      {"time-out, more time: running", {hold(Hold::TimeOutPanel), release(Hold::TimeOutPanel)}, 1.0f},
      {"the Boss kick's 2x survives a pause and resume", {scale(2.0f), hold(Hold::Pause), release(Hold::Pause)}, 2.0f},
      {"a scale set while paused shows once resumed", {hold(Hold::Pause), scale(2.0f), release(Hold::Pause)}, 2.0f},
      {"a scale set while paused does not unfreeze", {hold(Hold::Pause), scale(2.0f)}, 0.0f},
      {"holding twice needs one release", {hold(Hold::Pause), hold(Hold::Pause), release(Hold::Pause)}, 1.0f},
      {"a scale that is no number is refused", {scale(2.0f), scale(-1.0f), scale(0.0f)}, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    for (const Step& s : c.steps) {
      if (s.kind == Step::HoldIt) Time::hold(s.reason);
      else if (s.kind == Step::ReleaseIt) Time::release(s.reason);
      else Time::setGameplayScale(s.scale);
    }
    EXPECT_FLOAT_EQ(Time::timeScale, c.want);
    // Since a gameplay scale of 0 is refused, a time scale of 0 in these cases can only come from
    // a hold.
    EXPECT_EQ(Time::anyHeld(), c.want == 0.0f);
  }
}

TEST(TimeHolds, ReleasingAReasonNeverHeldChangesNothingAndSaysSo) {
  Engine e;
  Log::setQuiet(true);
  Time::hold(Hold::LostPanel);
  // Kept so that the check below can tell a newly written message from an older one.
  const std::string before = Log::last(LogLevel::Info);
  Time::release(Hold::Pause);
  EXPECT_NE(Log::last(LogLevel::Info), before);
  EXPECT_NE(Log::last(LogLevel::Info).find("pause"), std::string::npos) << Log::last(LogLevel::Info);
  EXPECT_TRUE(Time::isHeld(Hold::LostPanel));
  EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
  Log::setQuiet(false);
}

TEST(TimeHolds, ANewEngineStartsUnfrozenAtNormalSpeed) {
  {
    Engine e;
    Time::setGameplayScale(2.0f);
    Time::hold(Hold::Pause);
  }
  Engine e;
  EXPECT_FALSE(Time::anyHeld());
  EXPECT_FLOAT_EQ(Time::gameplayScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

// A frozen game runs no physics step and no scaled routine; real-time waits go on.
TEST(TimeHolds, AFreezeStopsScaledTimeOnly) {
  Engine e;
  e.createScene("T");
  Time::hold(Hold::Pause);
  const double scaled = Time::time, real = Time::unscaledTime;
  e.runFor(1.0);
  // Frozen frames must add nothing at all to scaled time, while the unscaled clock gains the full
  // second.
  EXPECT_DOUBLE_EQ(Time::time, scaled);
  EXPECT_NEAR(Time::unscaledTime - real, 1.0, 1e-6);
  Time::release(Hold::Pause);
  e.runFor(1.0);
  EXPECT_NEAR(Time::time - scaled, 1.0, 1e-3);
}

}  // namespace
