/*
 * Runs gates, the finish line and two boss triggers inside a live engine and checks what each one
 * lets through. The fixture gives every test its own engine and scene. Gates come from a full
 * layout build or from a small tree made by hand, while tagged kinematic balls are moved through
 * real physics frames so that the engine itself raises the trigger callbacks. The results are read
 * from active flags, recorded lists, living particles and callbacks set on the race.
 */
#include "race/eliminater.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "race/ball_trigger.h"
#include "race/finish_line.h"
#include "race/finishtrigger.h"
#include "race/race_context_fixture.h"
#include "scenes/level_builder.h"

using namespace flurry;

namespace {

struct Gates : ::testing::Test {
  Engine e;
  void SetUp() override {
    Log::setQuiet(true);
    RenderWorld::install();
    e.createScene("Race");
  }
  void TearDown() override {
    Log::setQuiet(false);
  }
  // A built one-stage layout whose gate is of `type`.
  Eliminater* gateOfType(int type) {
    LevelSetup s = LevelBuilder::fallback();
    // The type goes into the setup before the build, so the gate already has it when it first
    // wakes.
    s.stages[0].gate.type = type;
    GameObject* root = LevelBuilder::build(s, "Layout");
    return root->GetComponentInChildren<Eliminater>();
  }
  // A kinematic ball with `tag` that moves into the trigger at `at` over a few steps.
  void rollInto(const std::string& tag, Vector3 from, Vector3 at) {
    GameObject* ball = GameObject::create("Ball");
    ball->tag = tag;
    ball->transform()->setPosition(from);
    ball->AddComponent<SphereCollider>()->radius = 0.4f;
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    // These frames let physics see the ball outside the trigger first, so that the jump to `at`
    // counts as an entry. The ball is left in the scene, so balls from earlier calls are still
    // inside when the next one arrives.
    for (int i = 0; i < 10; ++i) e.frame(1 / 60.f);
    ball->transform()->setPosition(at);
    for (int i = 0; i < 10; ++i) e.frame(1 / 60.f);
  }
};

TEST_F(Gates, EachGateTypeShowsOnlyItsOwnLook) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    Eliminater* gate = gateOfType(type);
    ASSERT_EQ(gate->Stairs_.size(), 4u);
    for (auto& st : gate->Stairs_) {
      EXPECT_EQ(st->stairs->gameObject()->activeInHierarchy(), type == 0);
      EXPECT_EQ(st->fillers->gameObject()->activeInHierarchy(), type == 1);
      // A hidden look takes its colliders with it.
      EXPECT_EQ(st->FillerCollider->isActiveAndEnabled(), type == 1);
    }
  }
}

TEST_F(Gates, AnUnknownTypeLeavesBothLooksAsBuilt) {
  GameObject* g = GameObject::create("Gate");
  // Waking is held back until the lane, both looks and the type are in place. Without this the
  // gate could wake with its default type and without its lane.
  e.beginDeferAwake();
  GameObject* lane = GameObject::create("Stair", g->transform());
  lane->AddComponent<Stairs>();
  GameObject* looks = GameObject::create("Looks", lane->transform());
  GameObject* a = GameObject::create("Staircase", looks->transform());
  GameObject* b = GameObject::create("Ramp", looks->transform());
  // The looks start in opposite states, so showing both, hiding both or swapping them would each
  // fail a check below.
  b->SetActive(false);
  g->AddComponent<Eliminater>()->type = 5;
  e.endDeferAwake();
  auto* el = g->GetComponent<Eliminater>();
  ASSERT_EQ(el->Stairs_.size(), 1u);
  EXPECT_EQ(el->Stairs_[0]->stairs.get(), a->transform());
  EXPECT_EQ(el->Stairs_[0]->fillers.get(), b->transform());
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(Gates, ThischarCountsEveryCallAndKeepsRepeats) {
  Eliminater* gate = gateOfType(0);
  GameObject* p = GameObject::create("Player");
  GameObject* b = GameObject::create("Bot");
  gate->thischar(p);
  gate->thischar(b);
  gate->thischar(p);
  EXPECT_EQ(gate->count, 3);
  ASSERT_EQ(gate->colorgivento.size(), 3u);
  EXPECT_EQ(gate->colorgivento[0].get(), p);
  EXPECT_EQ(gate->colorgivento[1].get(), b);
  EXPECT_EQ(gate->colorgivento[2].get(), p);
}

TEST_F(Gates, FinishLinePlaysOnlyForTheWinBall) {
  GameObject* line = GameObject::create("FinishLine");
  line->transform()->setPosition({0, 0, 10});
  auto* fl = line->AddComponent<FinishLine>();
  line->AddComponent<BoxCollider>()->isTrigger = true;
  GameObject* spot = GameObject::create("Confetti");
  fl->particlesystem.push_back(spot);
  // The empty slot checks that a missing spot does not keep the others from playing.
  fl->particlesystem.push_back(nullptr);
  Particles& particles = e.system<Particles>();
  rollInto("Bot", {0, 0, 4}, {0, 0, 10});
  rollInto("Player", {0, 0, 4}, {0, 0, 10});
  EXPECT_EQ(particles.aliveCount(), 0);
  rollInto("SnowBall", {0, 0, 4}, {0, 0, 10});
  EXPECT_GT(particles.aliveCount(), 0);
}

TEST_F(Gates, BossTriggersReportToTheRaceOnlyForTheirOwnTag) {
  int finished = 0, hit = 0;
  GameObject* fin = GameObject::create("Finish");
  fin->AddComponent<finishtrigger>();
  fin->AddComponent<BoxCollider>()->isTrigger = true;
  GameObject* gorilla = GameObject::create("Gorilla");
  gorilla->transform()->setPosition({0, 0, 20});
  gorilla->AddComponent<Ball_trigger>();
  gorilla->AddComponent<BoxCollider>()->isTrigger = true;
  // With no race open there is nobody to tell.
  rollInto("Player", {0, 0, -5}, {0, 0, 0});
  RaceContext* race = test::makeRaceContext();
  race->onBossPlayerWon = [&] { ++finished; };
  race->onBallHitGorilla = [&] { ++hit; };
  rollInto("Bot", {0, 0, -5}, {0, 0, 0});
  rollInto("SnowBall", {0, 0, -5}, {0, 0, 0});
  rollInto("Player", {0, 0, -5}, {0, 0, 0});
  // Exactly 1 also shows that the Player ball from before the race did not use up the finish.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(race->phase(), RacePhase::Won);
  // The race is already won at this point, yet the gorilla's trigger still reports its ball.
  rollInto("Player", {0, 0, 14}, {0, 0, 20});
  rollInto("SnowBall", {0, 0, 14}, {0, 0, 20});
  EXPECT_EQ(hit, 1);
}

}  // namespace
