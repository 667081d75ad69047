/*
 * Checks that an Animator driven by parameters, triggers and direct Play calls ends up in the
 * expected state and pose. The fixture gives each test a new engine holding one object with the
 * racer controller. Tests change the Animator, run whole frames through step, then read back the
 * state, pose or clip time. A change asked for by parameter or trigger is checked after frames
 * have run, whereas Play shows at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/object.h"

using namespace flurry;

namespace {
struct AnimFixture : ::testing::Test {
  Engine e;
  Animator* anim = nullptr;
  void SetUp() override {
    // The quiet flag belongs to Log, not to the fixture, so it would carry over into later tests
    // if TearDown did not clear it.
    Log::setQuiet(true);
    e.createScene("T");
    anim = GameObject::create("racer")->AddComponent<Animator>();
    anim->controller = AnimatorController::racer();
  }
  void TearDown() override { Log::setQuiet(false); }
  void step(float seconds = 1 / 60.f) {
    // The 1e-4 slack stops rounding in the running sum from adding a frame: 0.5 gives 30 frames,
    // the default gives one, and 0.02 rounds up to two.
    for (float t = 0; t < seconds - 1e-4f; t += 1 / 60.f) e.frame(1 / 60.f);
  }
};

struct Move {
  const char* what;
  std::function<void(Animator&)> act;
  float wait;  // seconds run after the act
  const char* state;
  const char* pose;
};
}  // namespace

TEST_F(AnimFixture, ParamsAndTriggersMoveBetweenStates) {
  // One racer's afternoon, in order: each row acts, waits and names where it must be.
  const std::vector<Move> moves = {
      {"starts standing", [](Animator&) {}, 0.02f, "Idle", Pose::kStand},
      {"walks", [](Animator& a) { a.SetInteger("State", 1); }, 0.02f, "Walk", Pose::kWalk},
      {"stops", [](Animator& a) { a.SetInteger("State", 0); }, 0.02f, "Idle", Pose::kStand},
      {"slides by name", [](Animator& a) { a.Play("slide"); }, 0.02f, "slide", Pose::kSlide},
      {"slide ends by exit time", [](Animator& a) { a.SetInteger("State", 1); }, 0.6f, "Walk", Pose::kWalk},
      {"knocked down", [](Animator& a) { a.SetInteger("State", 2); }, 0.02f, "Knocked", Pose::kKnockedDown},
      {"stays down while State says up", [](Animator& a) { a.SetInteger("State", 0); }, 0.5f, "Knocked",
       Pose::kKnockedDown},
      {"gets up when the clip is done", [](Animator&) {}, 0.8f, "Idle", Pose::kStand},
      {"bot runs", [](Animator& a) { a.SetTrigger("Run"); }, 0.02f, "Run", Pose::kWalk},
      {"bot knocked by trigger", [](Animator& a) { a.SetTrigger("knock"); }, 0.02f, "Knocked", Pose::kKnockedDown},
      {"bot dances", [](Animator& a) { a.SetTrigger("Dance"); }, 3.0f, "Dance", Pose::kDance},
      {"kick by name", [](Animator& a) { a.Play("Kick"); }, 0.02f, "Kick", Pose::kKick},
      {"kick ends standing", [](Animator& a) { a.SetInteger("State", 0); }, 1.0f, "Idle", Pose::kStand},
  };
  // State carries over between rows, so a new row changes where the next one begins. For example,
  // State 0 has not lifted the racer about 0.53 s after the knock, but has after a further 0.8 s.
  for (const auto& m : moves) {
    m.act(*anim);
    step(m.wait);
    EXPECT_EQ(anim->currentStateName(), m.state) << m.what;
    EXPECT_EQ(anim->poseName(), m.pose) << m.what;
  }
}

TEST_F(AnimFixture, TriggersWaitToBeUsedAndCanBeReset) {
  anim->SetTrigger("Run");
  EXPECT_TRUE(anim->GetTrigger("Run"));
  // Withdrawn before a frame has run, so no state update sees the trigger and Idle stays.
  anim->ResetTrigger("Run");
  step();
  EXPECT_EQ(anim->currentStateName(), "Idle");
  // A trigger into the state already playing is used up without restarting it.
  anim->SetTrigger("Run");
  // The first of these 30 frames enters Run at time 0 and 29 add time; the single step after the
  // second trigger makes it 30/60 = 0.5 s. A restart would leave stateTime near 0.
  step(0.5f);
  anim->SetTrigger("Run");
  step();
  EXPECT_FALSE(anim->GetTrigger("Run"));
  EXPECT_NEAR(anim->stateTime(), 0.5f, 1e-3f);  // the frame that entered it counts from 0
  EXPECT_NEAR(anim->clipPhase(), 0.5f / 0.8f, 1e-3f);
}

TEST_F(AnimFixture, PlayJumpsAndUnknownNamesAreLoggedOnceAndChangeNothing) {
  anim->Play("Dance");
  EXPECT_EQ(anim->currentStateName(), "Dance");  // at once, not next frame
  step(0.5f);
  anim->Play("Dance");  // playing it again keeps its time
  EXPECT_GT(anim->stateTime(), 0.4f);

  // Counting from here, the repeated Moonwalk adds one error, then the unknown Speed and jump add
  // one each: errors + 3.
  int errors = Log::errorCount();
  anim->Play("Moonwalk");
  anim->Play("Moonwalk");
  EXPECT_EQ(Log::errorCount(), errors + 1);
  EXPECT_EQ(anim->currentStateName(), "Dance");
  anim->SetInteger("Speed", 3);
  anim->SetTrigger("jump");
  EXPECT_EQ(anim->GetInteger("Speed"), 0);
  EXPECT_EQ(Log::errorCount(), errors + 3);
  EXPECT_EQ(anim->currentStateName(), "Dance");
}

TEST_F(AnimFixture, DisabledAnimatorHoldsItsPoseAndOtherKindsWork) {
  anim->controller = AnimatorController::goldRunner();
  anim->SetInteger("State", 1);
  step();
  EXPECT_EQ(anim->poseName(), Pose::kRun);
  anim->setEnabled(false);
  // The value is kept while disabled, and the first frame after enabling acts on it.
  anim->SetInteger("State", 2);
  step(0.5f);
  EXPECT_EQ(anim->poseName(), Pose::kRun);
  anim->setEnabled(true);
  step();
  EXPECT_EQ(anim->poseName(), Pose::kFall);

  anim->controller = AnimatorController::gorilla();
  anim->Play("Death");
  step(3.0f);
  EXPECT_EQ(anim->currentStateName(), "Death");
  EXPECT_EQ(anim->clipPhase(), 1.0f);  // holds the last frame

  // Every state of every ready-made controller maps to a known pose.
  for (auto c : {AnimatorController::racer(), AnimatorController::gorilla(), AnimatorController::goldRunner()})
    for (const auto& s : c->states)
      EXPECT_NE(std::find(Pose::all().begin(), Pose::all().end(), s.pose), Pose::all().end()) << c->name << " " << s.name;
}
