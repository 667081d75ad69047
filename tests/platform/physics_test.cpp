/*
 * Runs small scenes through a real engine frame by frame and checks what the physics layer tells
 * components, how bodies and the character controller move, and what ray casts and overlap queries
 * find. Objects come from the fixture's helpers, which use one string as both name and tag. A
 * recorder component turns contact callbacks into strings with the other object's tag, so a test
 * can compare a whole notice sequence at once. The usual order is to build objects, attach
 * recorders, step, then take the log, because taking it also empties it. Expected numbers follow
 * from the sizes and positions given in the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/physics_world.h"

using namespace flurry;

namespace {

// Writes every contact notice it gets as "Kind.Phase:otherTag".
struct Recorder : Component {
  std::vector<std::string> log;
  std::function<void(Collider*)> onEnter;  // runs inside the Enter notice
  void add(const char* what, Collider* other) { log.push_back(std::string(what) + ":" + other->gameObject()->tag); }
  void OnTriggerEnter(Collider* o) override {
    // The notice is logged before the handler runs, so it is on record even when the handler
    // switches the other object off.
    add("Trigger.Enter", o);
    if (onEnter) onEnter(o);
  }
  void OnTriggerStay(Collider* o) override { add("Trigger.Stay", o); }
  void OnTriggerExit(Collider* o) override { add("Trigger.Exit", o); }
  void OnCollisionEnter(const Collision& c) override {
    add("Collision.Enter", c.collider);
    if (onEnter) onEnter(c.collider);
  }
  void OnCollisionStay(const Collision& c) override { add("Collision.Stay", c.collider); }
  void OnCollisionExit(const Collision& c) override { add("Collision.Exit", c.collider); }
  // Hands over the notices and empties the log, so the next call returns just what arrived in
  // between. A test that skips a take sees older notices mixed into its next comparison.
  std::vector<std::string> take() {
    auto v = log;
    log.clear();
    return v;
  }
  /// Only the notices of one kind ("Trigger" or "Collision").
  std::vector<std::string> take(const std::string& kind) {
    std::vector<std::string> v;
    // This drains the whole log through take(), so notices of the other kind are dropped, not kept
    // for a later call. The match is on the start of the string: "Trigger" accepts
    // "Trigger.Stay:Zone" and rejects "Collision.Stay:Floor".
    for (auto& l : take())
      if (l.rfind(kind, 0) == 0) v.push_back(l);
    return v;
  }
};

// None means that no Rigidbody is added at all, which is different from a kinematic one: two
// colliders without bodies give no notices when they overlap.
enum class Body { None, Kinematic, Dynamic };

// Owns the engine and a scene for one test. The scene is made in the constructor, so it exists
// before a test body creates its first object.
struct PhysicsTest : ::testing::Test {
  Engine e;
  PhysicsTest() { e.createScene("T"); }

  GameObject* object(const std::string& tag, Vector3 pos) {
    GameObject* g = GameObject::create(tag);
    g->tag = tag;
    // The object has no parent yet, so this local position is also its world position. Tests that
    // call SetParent later must mind whether the position is kept as world or as local.
    g->transform()->localPosition = pos;
    return g;
  }
  GameObject* box(const std::string& tag, Vector3 pos, Vector3 size, bool trigger = false, Body body = Body::None) {
    GameObject* g = object(tag, pos);
    auto* c = g->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    addBody(g, body);
    return g;
  }
  GameObject* sphere(const std::string& tag, Vector3 pos, float r, bool trigger = false, Body body = Body::None) {
    GameObject* g = object(tag, pos);
    auto* c = g->AddComponent<SphereCollider>();
    c->radius = r;
    c->isTrigger = trigger;
    addBody(g, body);
    return g;
  }
  // Runs after the collider has been set up in the helpers. A dynamic body is a Rigidbody with
  // isKinematic false, so gravity and contacts move it from the first step on.
  void addBody(GameObject* g, Body body) {
    if (body == Body::None) return;
    auto* rb = g->AddComponent<Rigidbody>();
    rb->isKinematic = body == Body::Kinematic;
  }
  // The tests count notices per call, so one frame of 0.02 s has to amount to one physics step.
  // With another frame time the expected runs of Enter, Stay and Exit would no longer match.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) e.frame(0.02f);
  }
};

using Notices = std::vector<std::string>;

// --- Contact sequences -----------------------------------------------------------------------

struct PairCase {
  const char* name;
  bool aTrigger;
  Body aBody;
  bool bTrigger;
  Body bBody;
  bool bIsController;
  const char* kind;  // "Trigger", "Collision" or "" (no notices)
};

class ContactSequence : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// Brings b from far away into a, holds it there and takes it out again. The first step at x = 10
// gives nothing, three steps in contact give Enter, Stay, Stay, and of the two steps after leaving
// the first gives Exit and the second stays silent.
TEST_P(ContactSequence, EnterStayExitOnBothSidesWithTheOtherTag) {
  const PairCase& pc = GetParam();
  GameObject* a = box("Gate", {0, 0, 0}, {2, 2, 2}, pc.aTrigger, pc.aBody);
  GameObject* b;
  if (pc.bIsController) {
    // A controller's transform is at its feet, as the floor test further down shows, so y = -0.9
    // lets its body rise through the height of the box, which spans -1 to 1.
    b = object("Player", {10, -0.9f, 0});
    b->AddComponent<CharacterController>();
  } else {
    b = sphere("Player", {10, 0, 0}, 0.5f, pc.bTrigger, pc.bBody);
  }
  auto* ra = a->AddComponent<Recorder>();
  auto* rb = b->AddComponent<Recorder>();
  step();
  // The box face is at x = 1 and the sphere of radius 0.5 reaches back to x = 0.7, so the two
  // overlap by 0.3.
  b->transform()->localPosition.x = 1.2f;  // overlapping the box's face
  step(3);
  b->transform()->localPosition.x = 10.0f;
  step(2);
  std::string k = pc.kind;
  Notices expectA, expectB;
  if (!k.empty()) {
    expectA = {k + ".Enter:Player", k + ".Stay:Player", k + ".Stay:Player", k + ".Exit:Player"};
    expectB = {k + ".Enter:Gate", k + ".Stay:Gate", k + ".Stay:Gate", k + ".Exit:Gate"};
  }
  EXPECT_EQ(ra->take(), expectA);
  EXPECT_EQ(rb->take(), expectB);
}

// The table fixes who can meet whom. Two colliders without a body get no notices, trigger or not;
// a body on one side is enough. A trigger on either side makes the notices Trigger ones. A
// controller counts for triggers without a Rigidbody, but standing in a solid gives no Collision
// notice.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactSequence,
    ::testing::Values(
        PairCase{"StaticTriggerKinematicSphere", true, Body::None, false, Body::Kinematic, false, "Trigger"},
        PairCase{"KinematicTriggerKinematicTrigger", true, Body::Kinematic, true, Body::Kinematic, false, "Trigger"},
        PairCase{"StaticTriggerController", true, Body::None, false, Body::None, true, "Trigger"},
        PairCase{"KinematicSolidKinematicSolid", false, Body::Kinematic, false, Body::Kinematic, false, "Collision"},
        PairCase{"StaticSolidKinematicSolid", false, Body::None, false, Body::Kinematic, false, "Collision"},
        PairCase{"StaticSolidStaticSolidNeverMeet", false, Body::None, false, Body::None, false, ""},
        PairCase{"StaticTriggerStaticSolidNeverMeet", true, Body::None, false, Body::None, false, ""},
        PairCase{"StaticSolidControllerNoCollisionNotice", false, Body::None, false, Body::None, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Leaving a contact without notices ------------------------------------------------------

enum class Leave { DisableCollider, DeactivateObject, DestroyObject, DeactivateInsideNotice };

class LeaveContact : public PhysicsTest, public ::testing::WithParamInterface<Leave> {};

// The racer's sphere reaches down to y = 0 and the tile's top is at 0.5, so they overlap from the
// first step. Nothing moves during the test: each change in the notices comes from switching the
// racer off or on.
TEST_P(LeaveContact, NoExitForEitherSideAndEnterAgainWhenBack) {
  GameObject* tile = box("cude", {0, 0, 0}, {2, 1, 2}, true);
  GameObject* racer = sphere("Bot", {0, 0.5f, 0}, 0.5f, false, Body::Kinematic);
  auto* rt = tile->AddComponent<Recorder>();
  auto* rr = racer->AddComponent<Recorder>();
  if (GetParam() == Leave::DeactivateInsideNotice) {
    // The tile's own handler switches the racer off: the racer hears nothing more.
    rt->onEnter = [](Collider* other) { other->gameObject()->SetActive(false); };
    // The tile was created first and hears its Enter first. Its handler deactivates the racer
    // before the racer's own Enter is due, so the racer's log stays empty, and the two further
    // steps bring neither Stay nor Exit.
    step(3);
    EXPECT_EQ(rt->take(), (Notices{"Trigger.Enter:Bot"}));
    EXPECT_EQ(rr->take(), Notices{});
    // Without this the next Enter would switch the racer off again, and the racer would miss the
    // Enter expected below.
    rt->onEnter = nullptr;
    racer->SetActive(true);
    step();
    EXPECT_EQ(rt->take(), (Notices{"Trigger.Enter:Bot"}));
    EXPECT_EQ(rr->take(), (Notices{"Trigger.Enter:cude"}));
    return;
  }
  step(2);
  EXPECT_EQ(rt->take(), (Notices{"Trigger.Enter:Bot", "Trigger.Stay:Bot"}));
  // Drops the racer's Enter and Stay so that the check after the change sees new notices only.
  rr->take();
  switch (GetParam()) {
    case Leave::DisableCollider: racer->GetComponent<SphereCollider>()->setEnabled(false); break;
    case Leave::DeactivateObject: racer->SetActive(false); break;
    case Leave::DestroyObject:
      Destroy(racer);
      e.flushDestroys();  // as if destroyed during the last frame
      break;
    default: break;
  }
  step(3);
  EXPECT_EQ(rt->take(), Notices{});
  // The racer and its recorder are gone in this case, so the test has to return before it touches
  // rr or racer again. The collider count of 1 is the tile, which shows that the destroyed
  // collider left the world.
  if (GetParam() == Leave::DestroyObject) {
    EXPECT_EQ(e.system<PhysicsWorld>().colliderCount(), 1u);
    return;
  }
  EXPECT_EQ(rr->take(), Notices{});
  if (GetParam() == Leave::DisableCollider) racer->GetComponent<SphereCollider>()->setEnabled(true);
  else racer->SetActive(true);
  // The racer is back in the same place, but the contact was broken off, so it begins with Enter
  // and does not go on with Stay.
  step();
  EXPECT_EQ(rt->take(), (Notices{"Trigger.Enter:Bot"}));
  EXPECT_EQ(rr->take(), (Notices{"Trigger.Enter:cude"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveContact,
                         ::testing::Values(Leave::DisableCollider, Leave::DeactivateObject, Leave::DestroyObject,
                                           Leave::DeactivateInsideNotice));

// The racer is created before both triggers and overlaps both, so its two pairs differ only in the
// second collider, and the notices come in the order in which the triggers were made.
TEST_F(PhysicsTest, NoticesFollowColliderCreationOrderAndBecomeCollisionsWhenTriggerTurnsSolid) {
  GameObject* racer = sphere("Player", {0, 0.5f, 0}, 0.5f, false, Body::Kinematic);
  auto* rr = racer->AddComponent<Recorder>();
  GameObject* t1 = box("first", {0, 0, 0}, {2, 1, 2}, true);
  GameObject* t2 = box("second", {0.5f, 0, 0}, {2, 1, 2}, true);
  (void)t1;
  step();
  EXPECT_EQ(rr->take(), (Notices{"Trigger.Enter:first", "Trigger.Enter:second"}));
  t2->GetComponent<BoxCollider>()->isTrigger = false;
  step();
  // The pair with "second" changes kind without moving. The trigger contact ends and a solid one
  // begins in the same step, with the Exit before the Enter, and both come after the notice for
  // "first".
  EXPECT_EQ(rr->take(), (Notices{"Trigger.Stay:first", "Trigger.Exit:second", "Collision.Enter:second"}));
}

// --- Bodies ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, DynamicBrickFallsRestsOnTheFloorAndReportsTheHit) {
  box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* brick = box("Brick", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, false, Body::Dynamic);
  auto* rec = brick->AddComponent<Recorder>();
  // 150 steps, enough for the brick to fall and settle. Its half height is 0.25 and the floor's
  // top is at 0, so it should rest with its centre at 0.25.
  e.runFor(3.0, 0.02f);
  EXPECT_NEAR(brick->transform()->position().y, 0.25f, 0.03f);
  EXPECT_NEAR(brick->GetComponent<Rigidbody>()->velocity().magnitude(), 0.0f, 0.05f);
  ASSERT_FALSE(rec->log.empty());
  EXPECT_EQ(rec->log.front(), "Collision.Enter:Floor");
  // A brick at rest goes on hearing Stay; an Exit as the last entry would mean that it was still
  // bouncing or had lost the contact while lying there.
  EXPECT_EQ(rec->log.back(), "Collision.Stay:Floor");

  // Gravity off, lifted clear and pushed: it drifts sideways at the impulse's speed.
  auto* rb = brick->GetComponent<Rigidbody>();
  rb->useGravity = false;
  // The brick is lifted first so that friction with the floor cannot slow the push that follows.
  brick->transform()->localPosition = {0, 2, 0};
  rb->AddImpulse({1, 0, 0});  // 1 kg: 1 unit/s
  e.runFor(1.0, 0.02f);
  EXPECT_NEAR(brick->transform()->position().x, 1.0f, 0.15f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 0.1f);

  // Height frozen: gravity back on, it still hangs there.
  rb->useGravity = true;
  rb->constraints = kFreezePositionY;
  e.runFor(0.5, 0.02f);
  EXPECT_NEAR(brick->transform()->position().y, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsCodeAndMovePosition) {
  box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* racer = sphere("Bot", {0, 0.5f, 0}, 0.5f, false, Body::Kinematic);
  auto* rb = racer->GetComponent<Rigidbody>();
  e.runFor(1.0, 0.02f);
  // Compared exactly, since the sphere only just touches the floor at y = 0 and any correction by
  // the solver would show up here.
  EXPECT_EQ(racer->transform()->position(), (Vector3{0, 0.5f, 0}));  // no gravity, no push
  rb->MovePosition({1, 0.5f, 0});
  step();
  // The move is carried out by the step, which lands on the target exactly and reports the
  // distance over the step time as velocity.
  EXPECT_EQ(racer->transform()->position(), (Vector3{1, 0.5f, 0}));
  EXPECT_NEAR(rb->velocity().x, 50.0f, 0.5f);  // one unit in one 0.02 s step
}

// --- Character controller -------------------------------------------------------------------

TEST_F(PhysicsTest, ControllerStandsOnFloorSlidesAlongWallsAndStepsUpLedges) {
  box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  box("Wall", {3, 1, 0}, {1, 4, 40});           // wall face at x = 2.5
  box("Ledge", {-3, 0.1f, 0}, {2, 0.2f, 2});     // 0.2 high: under the step offset
  box("Block", {0, 0.5f, -4}, {2, 1, 2});        // 1.0 high: too high to step
  GameObject* pl = object("Player", {0, 1, 0});
  auto* cc = pl->AddComponent<CharacterController>();

  cc->Move({0, -0.5f, 0});  // in the air still
  EXPECT_FALSE(cc->isGrounded());
  // The full move would end at y = -1.5. The floor stops the controller at 0, which is also what
  // makes it grounded.
  cc->Move({0, -2, 0});
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(pl->transform()->position().y, 0.0f, 0.03f);

  // Diagonally into the wall: stopped at its face, the sideways part keeps going.
  for (int i = 0; i < 20; ++i) cc->Move({0.3f, -0.1f, 0.3f});
  // Twenty moves of 0.3 add up to 6 on each axis. Along z the way is free and the full 6 is
  // reached; along x the wall holds the controller one radius short of 2.5. The small downward
  // part of each move keeps it on the floor.
  Vector3 p = pl->transform()->position();
  EXPECT_NEAR(p.x, 2.5f - cc->radius, 0.05f);
  EXPECT_NEAR(p.z, 6.0f, 0.05f);
  EXPECT_TRUE(cc->isGrounded());

  // Up onto the low ledge, not onto the high block.
  pl->transform()->localPosition = {0, 0, 0};
  // Fifteen moves of 0.2 lead to x = -3, the middle of the ledge, which spans -4 to -2. The
  // controller must therefore stand on its top, at 0.2.
  for (int i = 0; i < 15; ++i) cc->Move({-0.2f, -0.1f, 0});
  EXPECT_NEAR(pl->transform()->position().y, 0.2f, 0.03f);
  // Writing the transform teleports the controller, and the next Move starts from the new place.
  pl->transform()->localPosition = {0, 0, 0};
  // Twenty moves of 0.2 would reach z = -4. The block's near face is at -4 + 1 = -3, so the
  // controller has to stop one radius in front of it and stay on the floor.
  for (int i = 0; i < 20; ++i) cc->Move({0, -0.1f, -0.2f});
  EXPECT_NEAR(pl->transform()->position().z, -3.0f + cc->radius, 0.05f);
  EXPECT_NEAR(pl->transform()->position().y, 0.0f, 0.03f);

  // Up a gentle ramp, not up a steep one (the step height must not make stairs of it).
  auto ramp = [&](float degrees, float z) {
    // The slab is 6 long and turns about its centre, so its low end lies 3 * sin(degrees) below
    // the centre. Raising the centre by that much, less 0.1, puts the low end's middle at y = -0.1
    // for either angle, so there is no ledge at the foot.
    GameObject* r = box("Ramp", {-8, 3 * std::sin(degrees * kDeg2Rad) - 0.1f, z}, {6, 0.2f, 3});
    r->transform()->setEulerAngles({0, 0, degrees});
  };
  ramp(20, -12);
  ramp(60, 12);
  pl->transform()->localPosition = {-12, 0, -12};
  // Twenty-five moves of 0.2 go up to 5 units along x, past the ramp's centre at -8, where the
  // surface of the 20 degree ramp is already about 1 unit high.
  for (int i = 0; i < 25; ++i) cc->Move({0.2f, -0.1f, 0});
  EXPECT_GT(pl->transform()->position().y, 1.0f);
  EXPECT_TRUE(cc->isGrounded());
  pl->transform()->localPosition = {-12, 0, 12};
  // The same moves against the 60 degree ramp, whose foot is near x = -9.5. The controller may
  // rise a little at the foot, but must not climb.
  for (int i = 0; i < 25; ++i) cc->Move({0.2f, -0.1f, 0});
  EXPECT_LT(pl->transform()->position().y, 0.35f);
  EXPECT_LT(pl->transform()->position().x, -9.0f);

  // Walking off the floor's edge: not grounded any more.
  pl->transform()->localPosition = {0, 0, 19.5f};
  // The floor ends at z = 20 and this move leads to 20.5.
  cc->Move({0, -0.1f, 1.0f});
  EXPECT_FALSE(cc->isGrounded());
}

// --- Ray casts and overlaps -----------------------------------------------------------------

struct RayCase {
  const char* name;
  float maxDistance;
  const char* tag;
  bool hitTriggers;
  bool hits;
  float distance;
  const char* hitTag;
};

class RaycastDown : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastDown, ClosestHitWithFilters) {
  const RayCase& rc = GetParam();
  box("Floor", {0, -0.5f, 0}, {10, 1, 10});     // top at 0
  box("cude", {0, 1.05f, 0}, {2, 0.1f, 2}, true);  // trigger tile, top at 1.1
  box("Step", {0, 0.25f, 0}, {1, 0.5f, 1});      // solid step, top at 0.5
  step();
  RaycastHit hit;
  // The direction has length 2 on purpose: distances are expected in world units, so the cast must
  // not measure in multiples of the vector given.
  bool got = Physics::Raycast({0, 3, 0}, {0, -2, 0}, hit, rc.maxDistance, rc.tag, rc.hitTriggers);
  ASSERT_EQ(got, rc.hits);
  if (!got) return;
  EXPECT_NEAR(hit.distance, rc.distance, 1e-3f);
  EXPECT_EQ(hit.gameObject()->tag, rc.hitTag);
  EXPECT_NEAR(hit.point.y, 3.0f - rc.distance, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastDown,
    ::testing::Values(RayCase{"NearestSolid", 1e9f, "", false, true, 2.5f, "Step"},
                      RayCase{"TriggersWhenAsked", 1e9f, "", true, true, 1.9f, "cude"},
                      RayCase{"TagFilterSkipsOthers", 1e9f, "Floor", false, true, 3.0f, "Floor"},
                      RayCase{"ShortOfTheStep", 2.4f, "", false, false, 0, ""},
                      RayCase{"UnknownTag", 1e9f, "NPC", true, false, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CodeMovedAndScaledStaticCollidersAreSeenAtTheNextStep) {
  // A ramp body grows along z from its pivot; its filler sits at the far end.
  GameObject* ramp = object("Ramp", {0, 0, 0});
  // The box covers z from 0 to 1, with the parent's pivot at its near end. Scaling the parent by 4
  // stretches it to z = 4, so the ray at z = 3.5 misses before and hits after, 1.9 below its start
  // because the top is at 0.1.
  GameObject* body = box("RampBody", {0, 0, 0.5f}, {1, 0.2f, 1});
  body->transform()->SetParent(ramp->transform());
  RaycastHit hit;
  step();
  EXPECT_FALSE(Physics::Raycast({0, 2, 3.5f}, Vector3::down(), hit));
  ramp->transform()->localScale = {1, 1, 4};
  step();
  ASSERT_TRUE(Physics::Raycast({0, 2, 3.5f}, Vector3::down(), hit));
  EXPECT_NEAR(hit.distance, 1.9f, 1e-3f);
  EXPECT_EQ(hit.collider->gameObject(), body);

  // A collider made this frame answers casts at once, with the size set after AddComponent.
  GameObject* fresh = box("Fresh", {5, 0, 0}, {1, 1, 1});
  // With size 3 the box reaches x = 6.5; with the size given first it would end at 5.5 and the ray
  // at 6.2 would miss. There is no step in between, so the cast itself must pick up the change.
  fresh->GetComponent<BoxCollider>()->size = {3, 1, 3};
  ASSERT_TRUE(Physics::Raycast({6.2f, 2, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject(), fresh);

  auto near = Physics::OverlapSphere({5, 0.8f, 0}, 0.5f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0]->gameObject(), fresh);
}

}  // namespace

// --- Trigger overlap geometry ---------------------------------------------------------------

enum class Shape { Box45, Sphere, CapsuleAlongX, Box, Capsule, Controller };

struct OverlapCase {
  const char* name;
  Shape trigger;
  Shape mover;
  Vector3 at;
  bool touches;
};

class TriggerOverlap : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

// Puts a trigger at the origin and one mover beside it, then looks at the notices of a single
// step. A hit shows as Enter; for a miss the log has to be empty.
TEST_P(TriggerOverlap, ExactShapesNotBounds) {
  const OverlapCase& oc = GetParam();
  GameObject* t = object("Zone", {0, 0, 0});
  switch (oc.trigger) {
    case Shape::Box45: {
      t->transform()->setEulerAngles({0, 45, 0});
      auto* b = t->AddComponent<BoxCollider>();
      b->size = {2, 1, 2};
      b->isTrigger = true;
      break;
    }
    case Shape::Sphere: {
      auto* s = t->AddComponent<SphereCollider>();
      s->radius = 1;
      s->isTrigger = true;
      break;
    }
    // Turning the capsule by 90 degrees about z lays it along x. With height 3 and radius 0.5 it
    // reaches x = 1.5 on both sides, the round ends included.
    default: {
      t->transform()->setEulerAngles({0, 0, 90});
      auto* c = t->AddComponent<CapsuleCollider>();
      c->radius = 0.5f;
      c->height = 3;
      c->isTrigger = true;
      break;
    }
  }
  GameObject* m = object("Player", oc.at);
  switch (oc.mover) {
    case Shape::Sphere: m->AddComponent<SphereCollider>()->radius = 0.5f; break;
    case Shape::Box: m->AddComponent<BoxCollider>(); break;
    case Shape::Capsule: {
      auto* c = m->AddComponent<CapsuleCollider>();
      c->radius = 0.3f;
      break;
    }
    default: m->AddComponent<CharacterController>(); break;
  }
  // A controller meets triggers without a Rigidbody; the other movers need one, as the trigger has
  // no body either.
  if (oc.mover != Shape::Controller) addBody(m, Body::Kinematic);
  auto* rec = m->AddComponent<Recorder>();
  step();
  EXPECT_EQ(rec->take(), oc.touches ? Notices{"Trigger.Enter:Zone"} : Notices{});
}

// The turned box has its corners at 1.414 on the axes and its faces 1 from the centre. A sphere at
// x = 1.6 reaches back to 1.1 and touches the corner. At (1.2, 1.2) it is 1.697 from the centre,
// 0.697 off the face and so out of reach of its radius 0.5, although the axis-aligned bounds of
// the two overlap. The sphere pairs sit either side of 1 + 0.3 = 1.3.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerOverlap,
    ::testing::Values(
        OverlapCase{"SphereAtTurnedBoxCorner", Shape::Box45, Shape::Sphere, {1.6f, 0, 0}, true},
        OverlapCase{"SphereOffTurnedBoxFace", Shape::Box45, Shape::Sphere, {1.2f, 0, 1.2f}, false},
        OverlapCase{"BoxAtTurnedBoxCorner", Shape::Box45, Shape::Box, {1.8f, 0, 0}, true},
        OverlapCase{"BoxOffTurnedBoxFace", Shape::Box45, Shape::Box, {1.5f, 0, 1.5f}, false},
        OverlapCase{"ControllerAtTurnedBoxCorner", Shape::Box45, Shape::Controller, {1.6f, -0.9f, 0}, true},
        OverlapCase{"CapsuleInSphere", Shape::Sphere, Shape::Capsule, {1.2f, 0, 0}, true},
        OverlapCase{"CapsuleBesideSphere", Shape::Sphere, Shape::Capsule, {1.4f, 0, 0}, false},
        OverlapCase{"BoxAtLyingCapsuleEnd", Shape::CapsuleAlongX, Shape::Box, {1.6f, 0, 0.6f}, true},
        OverlapCase{"BoxOffLyingCapsuleEnd", Shape::CapsuleAlongX, Shape::Box, {2.0f, 0, 0.9f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Solid round shapes against boxes ---------------------------------------------------------
// Spheres and capsules meet boxes through pair tests of their own: touching or not, and the
// normal each side is told, whichever of the two was created first.

struct RoundOnBoxCase {
  const char* name;
  bool capsule;       // else a sphere of radius 0.5
  Vector3 euler;      // of the round shape (a capsule stands along y)
  Vector3 boxEuler;   // of the 4 x 1 x 4 box centred at the origin
  Vector3 at;
  bool touches;
  Vector3 normal;     // expected normal told to the round shape (from the box towards it)
};

class RoundOnBox : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<RoundOnBoxCase, bool>> {};

struct NormalRecorder : Component {
  std::vector<Vector3> normals;
  void OnCollisionEnter(const Collision& c) override { normals.push_back(c.normal); }
};

// Runs each placement with the box made before and after the round shape, since creation order
// decides which side comes first in the pair. Both sides must hear one Enter, with opposite
// normals.
TEST_P(RoundOnBox, TouchAndNormal) {
  const auto& [rc, boxFirst] = GetParam();
  auto makeBox = [&] {
    GameObject* g = box("Ground", {0, 0, 0}, {4, 1, 4});
    g->transform()->setEulerAngles(rc.boxEuler);
    return g;
  };
  GameObject* ground = boxFirst ? makeBox() : nullptr;
  GameObject* r = object("Bot", rc.at);
  r->transform()->setEulerAngles(rc.euler);
  if (rc.capsule) {
    auto* c = r->AddComponent<CapsuleCollider>();
    c->radius = 0.4f;
    c->height = 1.8f;
  } else {
    r->AddComponent<SphereCollider>()->radius = 0.5f;
  }
  addBody(r, Body::Kinematic);
  if (!ground) ground = makeBox();
  auto* rec = r->AddComponent<NormalRecorder>();
  auto* other = ground->AddComponent<NormalRecorder>();
  step();
  ASSERT_EQ(rec->normals.size(), rc.touches ? 1u : 0u);
  ASSERT_EQ(other->normals.size(), rc.touches ? 1u : 0u);
  // The normal lists are empty after a miss, so the checks below must not index them.
  if (!rc.touches) return;
  EXPECT_NEAR(Vector3::Distance(rec->normals[0], rc.normal), 0.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Distance(other->normals[0], -rc.normal), 0.0f, 1e-3f);
}

// The x and z parts of a unit vector at 45 degrees, about 0.7071.
const float kHalfSqrt2 = std::sqrt(0.5f);
// The box top is at 0.5 and its side at 2. The capsule is 0.9 from centre to end, so 1.4 just
// touches the top and 1.45 leaves a gap of 0.05; its side touches at 2 + 0.4 = 2.4. In
// CapsuleThroughBox the capsule's axis runs from y = 0 to 1 and pierces the top face, and the
// expected normal points up, the shortest way out. SphereAtEdge sits 0.45 from the edge, inside
// its radius of 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RoundOnBox,
    ::testing::Combine(
        ::testing::Values(
            RoundOnBoxCase{"CapsuleStandingOnTop", true, {}, {}, {0.5f, 1.4f, 0.3f}, true, {0, 1, 0}},
            RoundOnBoxCase{"CapsuleAboveTop", true, {}, {}, {0.5f, 1.45f, 0.3f}, false, {}},
            RoundOnBoxCase{"CapsuleLyingOnTop", true, {0, 0, 90}, {}, {0, 0.9f, 1}, true, {0, 1, 0}},
            RoundOnBoxCase{"CapsuleAgainstSide", true, {}, {}, {2.4f, 0, 0}, true, {1, 0, 0}},
            RoundOnBoxCase{"CapsuleBesideSide", true, {}, {}, {2.45f, 0, 0}, false, {}},
            RoundOnBoxCase{"CapsuleAtTurnedBoxFace", true, {}, {0, 45, 0}, {2.4f * kHalfSqrt2, 0, 2.4f * kHalfSqrt2}, true,
                           {kHalfSqrt2, 0, kHalfSqrt2}},
            RoundOnBoxCase{"CapsuleThroughBox", true, {}, {}, {0, 0.5f, 0}, true, {0, 1, 0}},
            RoundOnBoxCase{"SphereOnTop", false, {}, {}, {1, 1.0f, -1}, true, {0, 1, 0}},
            RoundOnBoxCase{"SphereAtEdge", false, {}, {}, {2 + 0.45f * kHalfSqrt2, 0.5f + 0.45f * kHalfSqrt2, 0}, true,
                           {kHalfSqrt2, kHalfSqrt2, 0}},
            RoundOnBoxCase{"SphereAboveTop", false, {}, {}, {1, 1.05f, -1}, false, {}}),
        ::testing::Bool()),
    [](const auto& info) {
      // The suffix keeps names apart, because each case appears once for either creation order.
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_BoxFirst" : "_BoxLast");
    });

TEST_F(PhysicsTest, DynamicCapsuleComesToRestOnABox) {
  box("Ground", {0, -0.5f, 0}, {6, 1, 6});
  GameObject* c = object("Bot", {0, 2, 0});
  auto* col = c->AddComponent<CapsuleCollider>();
  col->radius = 0.4f;
  col->height = 1.8f;
  auto* rb = c->AddComponent<Rigidbody>();
  // Keeps the capsule upright, so it rests on its lower end at half its height, 1.8 / 2 = 0.9, and
  // cannot topple onto its side.
  rb->freezeRotation = true;
  e.runFor(2.0, 0.02f);
  EXPECT_NEAR(c->transform()->position().y, 0.9f, 0.02f);
  EXPECT_NEAR(c->transform()->position().x, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, SleepingBrickStaysInItsTriggerUntilTheTriggerMoves) {
  box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* zone = box("Zone", {0, 0.5f, 0}, {3, 1, 3}, true);
  GameObject* brick = box("Brick", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, false, Body::Dynamic);
  auto* rec = brick->AddComponent<Recorder>();
  e.runFor(4.0, 0.02f);  // lands, then rests long enough to fall asleep
  rec->take();
  step(5);
  // The brick lies at y = 0.25 inside the zone, which spans 0 to 1. Sleep must not silence it:
  // five steps give five Stays. The filter is needed because the brick also touches the floor.
  EXPECT_EQ(rec->take("Trigger"), Notices(5, "Trigger.Stay:Zone"));
  // Only the zone moves, so the end of the contact has to be noticed although the brick itself has
  // not stirred.
  zone->transform()->localPosition = {20, 0.5f, 0};
  step();
  EXPECT_EQ(rec->take("Trigger"), (Notices{"Trigger.Exit:Zone"}));
  zone->transform()->localPosition = {0, 0.5f, 0};
  step();
  EXPECT_EQ(rec->take("Trigger"), (Notices{"Trigger.Enter:Zone"}));
}

TEST_F(PhysicsTest, ColliderFollowsItsParentsAndReparenting) {
  GameObject* gate = object("Gate", {-10, 0, 0});
  GameObject* other = object("Other", {30, 0, 0});
  GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  // With false the local position is kept, so the zone jumps from the origin to its parent's place
  // at x = -10, clear of the racer.
  zone->transform()->SetParent(gate->transform(), false);
  GameObject* racer = sphere("Bot", {0, 0, 0}, 0.5f, false, Body::Kinematic);
  auto* rec = racer->AddComponent<Recorder>();
  step();
  EXPECT_EQ(rec->take(), Notices{});
  // The zone's own local position is not written; it comes to the racer through its parent alone.
  gate->transform()->localPosition = {0, 0, 0};
  step();
  EXPECT_EQ(rec->take(), (Notices{"Trigger.Enter:Zone"}));
  // The zone keeps local position 0 and takes on the new parent's place at x = 30, so changing the
  // parent is enough to end the contact.
  zone->transform()->SetParent(other->transform(), false);
  step();
  EXPECT_EQ(rec->take(), (Notices{"Trigger.Exit:Zone"}));
  other->transform()->localPosition = {0, 0, 0};
  step();
  EXPECT_EQ(rec->take(), (Notices{"Trigger.Enter:Zone"}));
}

TEST_F(PhysicsTest, KinematicBodyTurnedDynamicFallsAndABodyAboveCountsForChildColliders) {
  box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* racer = sphere("Bot", {0, 3, 0}, 0.5f, false, Body::Kinematic);
  step(10);
  EXPECT_EQ(racer->transform()->position().y, 3.0f);
  // Switched on the live component after ten steps in the air; the body must start to fall without
  // being made anew, and rests at its radius, 0.5.
  racer->GetComponent<Rigidbody>()->isKinematic = false;
  e.runFor(2.0, 0.02f);
  EXPECT_NEAR(racer->transform()->position().y, 0.5f, 0.03f);

  // A trigger child of a kinematic racer meets body-less triggers; both objects hear it.
  GameObject* holder = object("Player", {5, 2, 0});
  holder->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* magnet = sphere("Magnet", {0, 0, 0}, 0.5f, true);
  magnet->transform()->SetParent(holder->transform(), false);
  auto* onHolder = holder->AddComponent<Recorder>();
  auto* onMagnet = magnet->AddComponent<Recorder>();
  // The box's near face is at z = 0.7 - 0.25 = 0.45, just inside the magnet's radius of 0.5. The
  // holder has no collider of its own and hears the notice because its body carries the magnet's
  // collider.
  box("Money", {5, 2, 0.7f}, {0.5f, 0.5f, 0.5f}, true);
  step();
  EXPECT_EQ(onMagnet->take(), (Notices{"Trigger.Enter:Money"}));
  EXPECT_EQ(onHolder->take(), (Notices{"Trigger.Enter:Money"}));
  EXPECT_EQ(magnet->GetComponent<SphereCollider>()->attachedRigidbody(), holder->GetComponent<Rigidbody>());
}

// --- Ray casts against each shape -----------------------------------------------------------

struct RayShapeCase {
  const char* name;
  Shape shape;
  Vector3 origin;
  Vector3 dir;
  bool hits;
  float distance;
  Vector3 normal;
};

class RaycastShapes : public PhysicsTest, public ::testing::WithParamInterface<RayShapeCase> {};

TEST_P(RaycastShapes, DistanceAndNormalOfTheEntryPoint) {
  const RayShapeCase& rc = GetParam();
  GameObject* g = object("Thing", {0, 0, 0});
  if (rc.shape == Shape::Sphere) {
    g->AddComponent<SphereCollider>()->radius = 1;
  } else if (rc.shape == Shape::CapsuleAlongX) {
    g->transform()->setEulerAngles({0, 0, 90});
    auto* c = g->AddComponent<CapsuleCollider>();
    c->radius = 0.5f;
    c->height = 3;
  } else {
    g->transform()->setEulerAngles({0, 45, 0});
    g->AddComponent<BoxCollider>()->size = {2, 1, 2};
  }
  RaycastHit hit;
  ASSERT_EQ(Physics::Raycast(rc.origin, rc.dir, hit), rc.hits);
  if (!rc.hits) return;
  EXPECT_NEAR(hit.distance, rc.distance, 1e-3f);
  EXPECT_NEAR(hit.normal.x, rc.normal.x, 1e-3f);
  EXPECT_NEAR(hit.normal.y, rc.normal.y, 1e-3f);
  EXPECT_NEAR(hit.normal.z, rc.normal.z, 1e-3f);
}

// Distances run from the origin to the entry point. For SphereOffCentre x = 0.6 gives a surface
// height of 0.8, so 5 - 0.8 = 4.2 and the normal is (0.6, 0.8, 0). The end cap is centred at x =
// 1: 0.2 beside it the height is sqrt(0.25 - 0.04) = 0.4583, which gives 4.5417. The turned box's
// face is met at x = 0.3 - 1.4142 = -1.1142. A ray that starts inside a shape does not hit it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RaycastShapes,
    ::testing::Values(
        RayShapeCase{"SphereTop", Shape::Sphere, {0, 5, 0}, {0, -1, 0}, true, 4.0f, {0, 1, 0}},
        RayShapeCase{"SphereOffCentre", Shape::Sphere, {0.6f, 5, 0}, {0, -1, 0}, true, 4.2f, {0.6f, 0.8f, 0}},
        RayShapeCase{"SphereMissed", Shape::Sphere, {1.1f, 5, 0}, {0, -1, 0}, false, 0, {}},
        RayShapeCase{"CapsuleSide", Shape::CapsuleAlongX, {0, 5, 0}, {0, -1, 0}, true, 4.5f, {0, 1, 0}},
        RayShapeCase{"CapsuleEndCapFromAbove", Shape::CapsuleAlongX, {1.2f, 5, 0}, {0, -1, 0}, true, 4.5417f, {0.4f, 0.9165f, 0}},
        RayShapeCase{"CapsuleEndOn", Shape::CapsuleAlongX, {-5, 0, 0}, {1, 0, 0}, true, 3.5f, {-1, 0, 0}},
        RayShapeCase{"TurnedBoxFace", Shape::Box45, {-5, 0, 0.3f}, {1, 0, 0}, true, 3.8858f, {-0.7071f, 0, 0.7071f}},
        RayShapeCase{"FromInsideNothing", Shape::Box45, {0, 0, 0}, {1, 0, 0}, false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, UnusableSizesAndPosesAreLoggedOnceAndHarmNoOne) {
  Log::setQuiet(true);
  int errors = Log::errorCount();
  GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* racer = sphere("Bot", {0, 0, 0}, 0.5f, false, Body::Kinematic);
  auto* rec = racer->AddComponent<Recorder>();
  GameObject* bad = box("Bad", {5, 0, 0}, {NAN, 1, 1}, true);
  GameObject* lost = sphere("Lost", {-5, 0, 0}, 0.5f, false, Body::Kinematic);
  step();
  lost->transform()->localPosition = {INFINITY, 0, 0};
  step(3);
  // Four steps have passed, yet there are two lines: one for the box with the NaN size and one for
  // the sphere moved to infinity. The healthy pair's notices below must run on without a break.
  EXPECT_EQ(Log::errorCount() - errors, 2);
  EXPECT_EQ(rec->take(), (Notices{"Trigger.Enter:Zone", "Trigger.Stay:Zone", "Trigger.Stay:Zone", "Trigger.Stay:Zone"}));
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10, "", true));
  (void)zone;
  (void)bad;
  // The quiet flag is shared by the whole process, so it has to be put back for later tests. The
  // checks above are EXPECTs, which do not leave the test early.
  Log::setQuiet(false);
}

TEST_F(PhysicsTest, InstantiatedCopiesAreCollidersOfTheirOwn) {
  GameObject* tile = box("cude", {0, 0, 0}, {2, 1, 2}, true);
  GameObject* copy = Instantiate(tile, {4, 0, 0}, Quaternion{});
  GameObject* racer = sphere("Bot", {4, 0.5f, 0}, 0.5f, false, Body::Kinematic);
  GameObject* twin = Instantiate(racer, {0, 0.5f, 0}, Quaternion{});
  // Recorders are added after copying, so each racer has one of its own. The tiles are 4 apart and
  // one racer stands on each, so a copy that shared its original's collider or pose would show up
  // in these logs.
  auto* r1 = racer->AddComponent<Recorder>();
  auto* r2 = twin->AddComponent<Recorder>();
  step();
  EXPECT_EQ(e.system<PhysicsWorld>().colliderCount(), 4u);
  EXPECT_EQ(r1->take(), (Notices{"Trigger.Enter:cude"}));
  EXPECT_EQ(r2->take(), (Notices{"Trigger.Enter:cude"}));
  (void)copy;
}

// Builds and runs the same scene twice and compares the final poses. Each run has its own engine,
// which is gone before the next one starts, so state left over in globals would also show as a
// difference.
TEST(PhysicsDeterminism, SameInputsSameWorld) {
  auto run = [] {
    Engine e;
    e.createScene("T");
    auto make = [](Vector3 pos, Vector3 size, bool dynamic) {
      GameObject* g = GameObject::create("Piece");
      g->transform()->localPosition = pos;
      g->AddComponent<BoxCollider>()->size = size;
      if (dynamic) g->AddComponent<Rigidbody>();
      return g;
    };
    make({0, -0.5f, 0}, {10, 1, 10}, false);
    std::vector<GameObject*> bricks;
    // Heights rise by 0.6 for bricks 0.5 tall, so they start 0.1 apart and drop onto each other;
    // the sideways offsets make the pile uneven, with many contacts for the solver to work through
    // in order.
    for (int i = 0; i < 8; ++i) bricks.push_back(make({0.3f * float(i % 3), 0.5f + 0.6f * float(i), 0.1f * float(i)}, {0.5f, 0.5f, 0.5f}, true));
    GameObject* pusher = GameObject::create("Pusher");
    pusher->AddComponent<SphereCollider>();
    pusher->AddComponent<Rigidbody>()->isKinematic = true;
    std::vector<float> out;
    for (int k = 0; k < 150; ++k) {
      // The pusher travels from x = -3 to 2.96 over the 150 steps, straight through the pile.
      pusher->transform()->localPosition = {-3.0f + 0.04f * float(k), 0.5f, 0};
      e.frame(0.02f);
    }
    for (GameObject* b : bricks) {
      Vector3 p = b->transform()->position();
      Quaternion q = b->transform()->rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
  };
  std::vector<float> a = run(), b = run();
  // Exact equality without a tolerance: a single differing bit of rounding in a position or
  // rotation is enough to fail.
  EXPECT_EQ(a, b);
}

TEST_F(PhysicsTest, CollidersOfOneBodyOrObjectNeverMeetEachOther) {
  box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* racer = sphere("Bot", {0, 2, 0}, 0.5f, false, Body::Kinematic);
  racer->AddComponent<BoxCollider>()->isTrigger = true;  // overlaps its own sphere
  GameObject* pl = object("Player", {3, 0, 0});
  auto* cc = pl->AddComponent<CharacterController>();
  // This box encloses the controller's own capsule, so if an object's colliders could block each
  // other, the Move below would be stuck at once.
  auto* own = pl->AddComponent<BoxCollider>();  // a solid box round its own capsule
  own->size = {2, 3, 2};
  own->center = {0, 1, 0};
  auto* onRacer = racer->AddComponent<Recorder>();
  auto* onPlayer = pl->AddComponent<Recorder>();
  step(2);
  EXPECT_EQ(onRacer->take(), Notices{});
  EXPECT_EQ(onPlayer->take(), Notices{});
  cc->Move({0.5f, -0.1f, 0});  // not held by its own box
  EXPECT_NEAR(pl->transform()->position().x, 3.5f, 1e-3f);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(PhysicsTest, OverlapSphereFindsSolidsAndAskedForTriggersInCreationOrder) {
  box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  box("cude", {0, 0.05f, 0}, {2, 0.1f, 2}, true);
  sphere("Bot", {0.5f, 0.5f, 0}, 0.5f, false, Body::Kinematic);
  auto tags = [](const std::vector<Collider*>& v) {
    std::vector<std::string> out;
    for (Collider* c : v) out.push_back(c->gameObject()->tag);
    return out;
  };
  // The query sphere reaches down to y = -0.1, below the floor's top at 0. Its centre is 0.583
  // from the ball's, less than the radii's sum of 0.8. The tile is left out until triggers are
  // asked for.
  EXPECT_EQ(tags(Physics::OverlapSphere({0, 0.2f, 0}, 0.3f)), (Notices{"Floor", "Bot"}));
  EXPECT_EQ(tags(Physics::OverlapSphere({0, 0.2f, 0}, 0.3f, "", true)), (Notices{"Floor", "cude", "Bot"}));
  EXPECT_EQ(tags(Physics::OverlapSphere({0, 0.2f, 0}, 0.3f, "cude", true)), (Notices{"cude"}));
  // Several spheres: what any of them touches, each once, still in creation order.
  EXPECT_EQ(tags(Physics::OverlapSpheres({{0.5f, 0.5f, 0}, {0, 0.2f, 0}, {0.4f, 0.6f, 0}}, 0.3f, "", true)),
            (Notices{"Floor", "cude", "Bot"}));
  // The first sphere touches nothing; the second is 0.7 from the ball's centre, within 0.8, so one
  // hit among several spheres is enough.
  EXPECT_EQ(tags(Physics::OverlapSpheres({{0, 3, 0}, {0.5f, 1.2f, 0}}, 0.3f)), (Notices{"Bot"}));
  EXPECT_TRUE(Physics::OverlapSpheres({}, 0.3f).empty());
}

// Still scenery leaves the per-step look once it has settled in the world; the queries must
// still see it, let it go when it is switched off, and follow it when code moves it anyway.
TEST_F(PhysicsTest, StillSceneryIsFoundByRaysOverlapsAndTriggersAndFollowedWhenMovedAnyway) {
  GameObject* floor = box("Floor", {0, -0.5f, 0}, {4, 1, 4});
  floor->GetComponent<BoxCollider>()->isStatic = true;
  GameObject* pad = box("cude", {3, 0.05f, 0}, {1, 0.1f, 1}, true);
  pad->GetComponent<BoxCollider>()->isStatic = true;
  GameObject* ball = sphere("Bot", {3, 2, 0}, 0.3f, false, Body::Kinematic);
  auto* seen = ball->AddComponent<Recorder>();
  step(3);  // settled: both are filed by now

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 2, 1}, Vector3::down(), hit, 5.0f));
  EXPECT_EQ(hit.gameObject(), floor);
  EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
  // The ray starts at the centre of the ball, which it does not hit from inside. The floor ends at
  // x = 2, so no solid lies below.
  EXPECT_FALSE(Physics::Raycast({3, 2, 0}, Vector3::down(), hit, 5.0f));  // the pad is a trigger
  ASSERT_TRUE(Physics::Raycast({3, 2, 0}, Vector3::down(), hit, 5.0f, "", true));
  EXPECT_EQ(hit.gameObject(), pad);
  EXPECT_EQ(Physics::OverlapSphere({1.8f, 0.2f, 0}, 0.3f).size(), 1u);

  // The ball now reaches down to y = -0.1, into the pad with its top at 0.1, so a moving body must
  // find a trigger that has already settled.
  ball->transform()->setPosition({3, 0.2f, 0});
  step();
  EXPECT_EQ(seen->take("Trigger"), (Notices{"Trigger.Enter:cude"}));

  floor->GetComponent<BoxCollider>()->setEnabled(false);
  // No step lies between the switch and the cast, so switching a settled collider off, and on
  // again below, must show in queries at once.
  EXPECT_FALSE(Physics::Raycast({1, 2, 1}, Vector3::down(), hit, 5.0f));
  floor->GetComponent<BoxCollider>()->setEnabled(true);
  ASSERT_TRUE(Physics::Raycast({1, 2, 1}, Vector3::down(), hit, 5.0f));
  step(3);

  floor->transform()->setPosition({20, -0.5f, 0});
  // Brings the moved floor up to date for queries without a step. The old place must be empty and
  // the new one, x from 18 to 22, must answer.
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast({1, 2, 1}, Vector3::down(), hit, 5.0f));
  ASSERT_TRUE(Physics::Raycast({21, 2, 1}, Vector3::down(), hit, 5.0f));
  EXPECT_EQ(hit.gameObject(), floor);
}
