#include "race/snowball.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/time.h"

using namespace flurry;

namespace {

// The least a racer is: a component that rolls a snowball.
struct Roller : Component, Snowball {};

struct Ball : ::testing::Test {
  Engine e;
  Roller* racer = nullptr;
  SnowTrail* trail = nullptr;
  Transform* ramp = nullptr;

  void SetUp() override {
    Log::setQuiet(true);
    e.createScene("T");
    GameObject* g = GameObject::create("Racer");
    trail = g->AddComponent<SnowTrail>();
    trail->emitting = false;
    racer = g->AddComponent<Roller>();
    racer->trailRenderer = trail;
    racer->ballScaler = GameObject::create("BallScaler", g->transform())->transform();
    ramp = GameObject::create("RampBody")->transform();
    ramp->localScale = {1, 1, 0};
  }
  void TearDown() override { Log::setQuiet(false); }
  void seconds(float s) {
    for (int i = 0; i < int(s * 60.0f + 0.5f); ++i) e.frame(1 / 60.f);
  }
};

// The aim is stock × 5 × sizeFactor, capped; the shown ball closes scaleSpeed × 0.02 of the gap
// per step, and the immediate set leaves the size factor out.
TEST_F(Ball, TheBallAimsAtItsStockTimesTheSizeFactorAndClosesInOnIt) {
  struct Case {
    float stock, sizeFactor, maxBall;
    float aim, setAtOnce;
  } cases[] = {
      {0.05f, 1.0f, 2.0f, 0.25f, 0.25f},
      {0.05f, 4.0f, 2.0f, 1.0f, 0.25f},
      {1.0f, 4.0f, 2.0f, 2.0f, 2.0f},
      {1.0f, 1.0f, 2.5f, 2.5f, 2.5f},
      {0.0f, 4.0f, 2.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stock) + " x" + std::to_string(c.sizeFactor));
    racer->forgetSize();
    racer->ballScaler->localScale = {};
    racer->sizeFactor = c.sizeFactor;
    racer->maxBallScale = c.maxBall;
    trail->totalLengthDrawn = c.stock;
    racer->growBall();
    EXPECT_NEAR(racer->moveToBallScale, c.aim, 1e-6f);
    EXPECT_NEAR(racer->currentBallScale, c.aim * racer->scaleSpeed * Time::fixedDeltaTime, 1e-6f);
    for (int i = 0; i < 400; ++i) racer->growBall();
    EXPECT_NEAR(racer->currentBallScale, c.aim, 1e-4f);
    EXPECT_EQ(racer->moveToBall, racer->currentBallScale);
    EXPECT_EQ(racer->ballScaler->localScale, Vector3(1, 1, 1) * racer->currentBallScale);
    racer->updateBallScaler();
    EXPECT_NEAR(racer->currentBallScale, c.setAtOnce, 1e-6f);
  }
  // A ball shown past the largest scale (a power-up) is left alone; no trail reads as no stock.
  racer->maxBallScale = 2.0f;
  racer->ballScaler->localScale = {3, 3, 3};
  racer->growBall();
  EXPECT_EQ(racer->ballScaler->localScale, Vector3(3, 3, 3));
  racer->trailRenderer = nullptr;
  EXPECT_EQ(racer->snow(), 0.0f);
}

// Each step adds a whole step to the ramp; the last of the stock does so too and runs dry.
TEST_F(Ball, SpendingAddsWholeStepsToTheRampUntilTheStockRunsDry) {
  struct Case {
    const char* name;
    float stock;
    bool withRamp;
    SnowSpend result;
    float stockAfter, fillAfter;
  } cases[] = {
      {"plenty", 0.35f, true, SnowSpend::Spent, 0.25f, 0.1f},
      {"exactly one step", 0.1f, true, SnowSpend::Spent, 0.0f, 0.1f},
      {"less than a step", 0.04f, true, SnowSpend::RanDry, 0.0f, 0.1f},
      {"empty", 0.0f, true, SnowSpend::Empty, 0.0f, 0.0f},
      {"no ramp", 0.35f, false, SnowSpend::NoRamp, 0.35f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ramp->localScale.z = 0.0f;
    trail->totalLengthDrawn = c.stock;
    EXPECT_EQ(racer->spendSnow(c.withRamp ? ramp : nullptr, 0.1f), c.result);
    EXPECT_NEAR(trail->totalLengthDrawn, c.stockAfter, 1e-6f);
    EXPECT_GE(trail->totalLengthDrawn, 0.0f);
    EXPECT_NEAR(ramp->localScale.z, c.fillAfter, 1e-6f);
  }
  // Without a trail there is nothing to spend.
  racer->trailRenderer = nullptr;
  EXPECT_EQ(racer->spendSnow(ramp, 0.1f), SnowSpend::Empty);
}

// Down 1.2 s with the stock and the shown ball emptied and the body passable, then up and
// shielded 2.5 s; the size is kept unless the racer forgets it as it falls.
TEST_F(Ball, AKnockDownHoldsTheRacerDownThenShieldsIt) {
  auto* body = racer->gameObject()->AddComponent<SphereCollider>();
  racer->bodyCollider = body;
  racer->shield = GameObject::create("Shield", racer->transform());
  racer->shield->SetActive(false);
  for (bool forget : {false, true}) {
    SCOPED_TRACE(forget ? "forgets its size" : "keeps its size");
    trail->totalLengthDrawn = 0.3f;
    racer->updateBallScaler();
    int falls = 0, getUps = 0;
    racer->startRoutine(racer->knockDown(
        [&] {
          ++falls;
          if (forget) racer->forgetSize();
        },
        [&] { ++getUps; }));
    EXPECT_EQ(falls, 1);
    EXPECT_TRUE(racer->isDead);
    EXPECT_EQ(trail->totalLengthDrawn, 0.0f);
    EXPECT_EQ(racer->ballScaler->localScale, Vector3{});
    EXPECT_EQ(racer->moveToBall, forget ? 0.0f : 1.5f);
    EXPECT_TRUE(body->isTrigger);

    seconds(Snowball::kDownSeconds - 0.05f);
    EXPECT_TRUE(racer->isDead);
    EXPECT_EQ(getUps, 0);
    seconds(0.1f);
    EXPECT_FALSE(racer->isDead);
    EXPECT_EQ(getUps, 1);
    EXPECT_TRUE(racer->invincible);
    EXPECT_TRUE(racer->shield->activeSelf());
    EXPECT_TRUE(body->isTrigger);

    seconds(Snowball::kShieldSeconds - 0.1f);
    EXPECT_TRUE(racer->invincible);
    seconds(0.1f);
    EXPECT_FALSE(racer->invincible);
    EXPECT_FALSE(racer->shield->activeSelf());
    EXPECT_FALSE(body->isTrigger);
  }
}

}  // namespace

// The drawn ball never reaches into a fence or a lane wall beside the racer: it is moved aside
// by as much as it would, while the ground under it and a ball handed to the win roll are left
// alone.
TEST_F(Ball, TheDrawnBallStaysOutOfTheWallsBesideIt) {
  Transform* body = racer->gameObject()->transform();
  racer->ballScaler->localPosition = {0, 0, 0.45f};
  racer->ballScaler->localScale = {1.6f, 1.6f, 1.6f};
  GameObject* ballObj = GameObject::create("Ball", racer->ballScaler.get());
  ballObj->transform()->localPosition = {0, 0.5f, 0.5f};
  Transform* ball = ballObj->transform();
  auto solid = [](const char* name, Vector3 at, Vector3 size, bool walkable) {
    GameObject* g = GameObject::create(name);
    g->transform()->setPosition(at);
    auto* c = g->AddComponent<BoxCollider>();
    c->size = size;
    c->isStatic = true;
    c->walkable = walkable;
    return g;
  };
  solid("Ground", {0, -0.5f, 0}, {20, 1, 20}, true);
  // A lane wall 0.8 to the right of the racer, running along its way.
  solid("Wall", {0.9f, 0.6f, 0}, {0.2f, 1.6f, 20}, false);
  e.frame(1 / 60.f);
  const float radius = 0.8f;
  struct Case {
    const char* name;
    float heading;  // degrees, 0 along the lane, 90 towards the wall
    bool pushed;
  };
  for (const Case& c : {Case{"along the lane", 0.0f, true}, Case{"turned towards the wall", 60.0f, true},
                        Case{"turned away", -60.0f, false}}) {
    SCOPED_TRACE(c.name);
    body->setRotation(Quaternion::Euler(0, c.heading, 0));
    const Vector3 free = body->TransformPoint({0, 0.8f, 0.45f + 0.8f});
    racer->keepBallInside(body, ball);
    const Vector3 at = ball->position();
    EXPECT_LE(at.x + radius, 0.8f + 1e-3f) << "the ball's side is short of the wall's face";
    EXPECT_NEAR(at.y, free.y, 1e-3f) << "the ground does not lift it";
    if (!c.pushed) EXPECT_NEAR((at - free).magnitude(), 0.0f, 1e-3f) << "nothing in the way: where it is authored";
  }
  // Handed to the win roll, the scaler is not the racer's to move.
  racer->ballScaler->SetParent(nullptr, true);
  const Vector3 before = racer->ballScaler->position();
  racer->keepBallInside(body, ball);
  EXPECT_EQ(racer->ballScaler->position(), before);
}
