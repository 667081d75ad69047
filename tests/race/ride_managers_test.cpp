#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/audio_setup.h"
#include "audio/sound_manager.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "race/eliminater.h"
#include "race/lift_manager.h"
#include "race/player_controller.h"
#include "race/race_context_fixture.h"
#include "race/ride_manager.h"
#include "race/slide_manager.h"
#include "scenes/level_builder.h"
#include "state/level_behaiour.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

struct Rides : ::testing::Test {
  Engine e;
  LevelBehaiour* level = nullptr;
  SoundManager* sounds = nullptr;
  RaceContext* race = nullptr;

  void SetUp() override {
    Log::setQuiet(true);
    RenderWorld::install();
    e.createScene("T");
    race = test::makeRaceContext();
    Joystick::clearScripted();
    PlayerPrefs::SetInt(MyPlayerPrefs::selectedLevelId, 0);
  }
  void TearDown() override {
    Joystick::clearScripted();
    Log::setQuiet(false);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(1 / 60.f);
  }
  void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }

  // Two stages, the first gate's ramps ending in `kind` on every lane and already full.
  void buildCourse(RideKind kind) {
    LevelSetup setup = LevelBuilder::fallback();
    setup.stages.push_back(StageSetup{});
    setup.stages[0].gate.ride = {kind, true};
    setup.stages[0].gate.fill = 1.0f;
    level = LevelBuilder::build(setup, "Layout")->GetComponent<LevelBehaiour>();
    race->currentLevel = [this] { return level; };
    frames(1);
  }
  Stairs* stair(int lane) { return level->eliminaters[0]->Stairs_[size_t(lane)].get(); }
  size_t heardBefore = 0;  // clips played before this case's sounds were set up
  void withSounds() {
    sounds = AudioSetup::createSoundManager(nullptr, {});
    sounds->musicStart = 1;
    frames(1);
    heardBefore = played().size();
  }
  std::vector<std::string> played() const {
    std::vector<std::string> out;
    for (const AudioPlayRecord& r : e.findSystem<AudioSystem>()->nullDevice()->played()) out.push_back(r.clip);
    return out;
  }
  bool playedClip(const AudioClipPtr& c) const {
    auto p = played();
    return c && std::find(p.begin() + long(heardBefore), p.end(), c->name()) != p.end();
  }
  // A bare racer standing at `at`.
  GameObject* racer(const std::string& tag, Vector3 at) {
    GameObject* g = GameObject::create("Racer");
    g->tag = tag;
    g->transform()->setPosition(at);
    return g;
  }
  // Whether `p` stands on the walkable top of the second stage's platform.
  bool onSecondStage(Vector3 p) {
    Transform* platform = level->transform()->Find("Stage1/Platform");
    if (!platform) return false;
    Vector3 lo, hi;
    platform->gameObject()->GetComponent<BoxCollider>()->bounds(lo, hi);
    const float inset = 0.5f;  // clear of the fences along the edges
    return p.x > lo.x + inset && p.x < hi.x - inset && p.z > lo.z + inset && p.z < hi.z - inset && std::abs(p.y - hi.y) < 0.15f;
  }
};

TEST_F(Rides, TheArcPeaksAtAQuarterOfTheThrowAboveItsMidpointAndVanishesForVerticalOrNoThrows) {
  struct Case {
    Vector3 s, d, expect;
  } cases[] = {
      {{0, 0, 0}, {8, 0, 0}, {0, 2, 0}},
      {{1, 2, 3}, {1, 2, -1}, {0, 1, 0}},
      {{0, 0, 0}, {0, 5, 0}, {0, 0, 0}},
      {{2, 2, 2}, {2, 2, 2}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Vector3 a = RideManager::computeArcVector(c.s, c.d, 0.5f);
    EXPECT_NEAR(Vector3::Distance(a, c.expect), 0.0f, 1e-5f) << a.x << "," << a.y << "," << a.z;
  }
  // A sloped throw: still a quarter of its length, square to the line and upwards.
  const Vector3 s{0, 0, 0}, d{0, 3, 4};
  Vector3 a = SlideManager::computeArcVector(s, d, 0.5f);
  EXPECT_NEAR(a.magnitude(), 1.25f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(a, d), 0.0f, 1e-5f);
  EXPECT_GT(a.y, 0.0f);

  // The throw itself passes over that peak halfway through and ends at the destination.
  buildCourse(RideKind::Ride);
  RideManager* ride = stair(0)->rideManager.get();
  GameObject* r = racer("Untagged", {0, 0, 0});
  ride->startRoutine(ride->throwFromTo(r->transform(), {0, 0, 0}, {8, 0, 0}, 2.0f));
  seconds(1.0f);
  EXPECT_NEAR(r->transform()->position().y, 2.0f, 0.02f);
  EXPECT_NEAR(r->transform()->position().x, 4.0f, 0.1f);
  seconds(1.1f);
  EXPECT_NEAR(Vector3::Distance(r->transform()->position(), {8, 0, 0}), 0.0f, 0.15f);
}

TEST_F(Rides, AZeroLengthThrowHoldsTheRacerForTwoSecondsBeforeHandingItBack) {
  buildCourse(RideKind::Slide);
  SlideManager* slide = stair(2)->slideManager.get();
  GameObject* seat = GameObject::create("Seat");
  const Vector3 at{1, 4, 20};
  GameObject* r = racer("Bot", at);
  r->transform()->SetParent(seat->transform());
  slide->startRoutine(slide->throwFromTo(r->transform(), at, at, 2.0f));
  for (int i = 0; i < 115; ++i) {
    frames(1);
    ASSERT_EQ(r->transform()->parent(), seat->transform()) << "frame " << i;
    ASSERT_NEAR(Vector3::Distance(r->transform()->position(), at), 0.0f, 1e-4f);
  }
  seconds(0.2f);
  EXPECT_EQ(r->transform()->parent(), nullptr);
  EXPECT_NEAR(Vector3::Distance(r->transform()->position(), at), 0.0f, 1e-4f);
}

TEST_F(Rides, OnlyThePlayerGetsTheLiftsDoorFadeAndSoundButEveryRacerIsCarriedUp) {
  for (const std::string tag : {"Player", "Bot", "Untagged"}) {
    SCOPED_TRACE(tag);
    buildCourse(RideKind::Lift);
    withSounds();
    LiftManager* lift = stair(1)->liftManager.get();
    MeshRenderer* door = lift->enterDoor->gameObject()->GetComponent<MeshRenderer>();
    GameObject* r = racer(tag, lift->playerStopPos->position());
    lift->startActivity(r->transform());
    EXPECT_EQ(r->transform()->parent(), lift->playerStopPos.get());
    EXPECT_EQ(playedClip(sounds->lift), tag == "Player");
    seconds(0.5f);
    if (tag == "Player") EXPECT_NEAR(door->material.color.a, 0.3f, 0.01f);
    else EXPECT_EQ(door->material.color.a, 1.0f);
    seconds(2.1f);
    // Carried up and stepped out onto the next stage, the door clear again behind it.
    EXPECT_EQ(r->transform()->parent(), nullptr);
    EXPECT_TRUE(onSecondStage(r->transform()->position()));
    EXPECT_NEAR(door->material.color.a, 1.0f, 1e-4f);
    EXPECT_EQ(playedClip(sounds->cheer), tag == "Player");
    EXPECT_NEAR(lift->liftMoveable->localPosition.y, LiftManager::kCabinTopY, 1e-3f);
    Destroy(level->gameObject());
    Destroy(r);
    Destroy(sounds->gameObject());
    frames(1);
  }
}

// A ride or a slide that hears it has arrived short of the end still lands its racer: a racer
// left on the chair or at the chute's foot would never race again.
TEST_F(Rides, AnArrivalNoticeBelowNineTenthsStillLandsTheRacer) {
  for (RideKind kind : {RideKind::Ride, RideKind::Slide}) {
    SCOPED_TRACE(int(kind));
    buildCourse(kind);
    withSounds();
    Stairs* st = stair(3);
    ASSERT_EQ(st->rideKind, kind);
    ASSERT_NE(st->ride(), nullptr);
    Transform* stop = st->ride()->playerStopPos.get();
    Transform* landing = kind == RideKind::Ride ? st->rideManager->playerEndPos.get() : nullptr;
    GameObject* r = racer("Untagged", stop->position());
    // A body let go for the throw must not drag the racer off its arc (a trigger, so only
    // gravity acts on it).
    auto* ball = r->AddComponent<SphereCollider>();
    ball->isTrigger = true;
    ball->center = {0, 0.5f, 0};
    auto* body = r->AddComponent<Rigidbody>();
    body->isKinematic = true;
    if (kind == RideKind::Ride) {
      st->rideManager->startActivity(r->transform());
      EXPECT_TRUE(playedClip(sounds->chairLift));
      frames(5);
      EXPECT_EQ(r->transform()->parent(), stop);
      st->rideManager->splineFollower->onEndReached.invoke(0.5);
    } else {
      st->slideManager->startActivity(r->transform());
      landing = st->slideManager->playerEndPos.get();
      frames(2);
      r->GetComponent<SplineFollower>()->onEndReached.invoke(0.5);
    }
    ASSERT_NE(landing, nullptr);
    const Vector3 from = r->transform()->position();
    seconds(2.1f);
    // Untagged: unparented and left where the throw put it, on the landing of the next stage.
    EXPECT_EQ(r->transform()->parent(), nullptr);
    EXPECT_LT(Vector3::Distance(r->transform()->position(), landing->position()), 0.15f);
    EXPECT_GT(Vector3::Distance(from, landing->position()), 1.0f);
    EXPECT_TRUE(onSecondStage(r->transform()->position()));
    EXPECT_EQ(r->GetComponent<SplineFollower>(), nullptr);
    EXPECT_FALSE(body->isKinematic);
    Destroy(level->gameObject());
    Destroy(r);
    Destroy(sounds->gameObject());
    frames(1);
  }
}

// The player fills its ramp on a built course and the ride at its end delivers it onto the next
// stage, where it walks on.
TEST_F(Rides, APlayerFillingItsRampIsCarriedOntoTheNextStageAndWalksOn) {
  for (RideKind kind : {RideKind::Lift, RideKind::Ride, RideKind::Slide}) {
    SCOPED_TRACE(int(kind));
    LevelSetup setup = LevelBuilder::fallback();
    setup.stages.push_back(StageSetup{});
    setup.stages[0].gate.ride = {kind, false};
    GameObject* root = LevelBuilder::build(setup, "Layout");
    level = root->GetComponent<LevelBehaiour>();
    race->currentLevel = [this] { return level; };

    GameObject* cv = GameObject::create("Canvas");
    cv->AddComponent<Canvas>();
    GameObject* area = GameObject::create("Joystick", cv->transform());
    area->AddComponent<RectTransform>()->stretch();
    auto* stick = area->AddComponent<Joystick>();
    GameObject* p = GameObject::create("Player");
    p->tag = "Player";
    p->transform()->setPosition({LevelBuilder::laneX(1), 0.05f, 9.2f});
    p->AddComponent<CharacterController>();
    p->AddComponent<Animator>()->controller = AnimatorController::racer();
    auto* trail = p->AddComponent<SnowTrail>();
    GameObject* scaler = GameObject::create("BallScaler", p->transform());
    scaler->transform()->localScale = {};
    GameObject* roll = GameObject::create("Ball", scaler->transform());
    auto* player = p->AddComponent<PLayerController>();
    player->joystick = stick;
    player->trailRenderer = trail;
    player->ballScaler = scaler->transform();
    player->toRotateBall = roll->transform();
    frames(2);
    trail->emitting = false;
    trail->totalLengthDrawn = 1.0f;

    Joystick::setScripted(0, 1);
    for (int i = 0; i < 900 && stair(1)->fillerScalerParent->localScale.z < 1.0f; ++i) frames(1);
    ASSERT_GE(stair(1)->fillerScalerParent->localScale.z, 1.0f);
    for (int i = 0; i < 10 && player->alive; ++i) frames(1);
    ASSERT_FALSE(player->alive);
    for (int i = 0; i < 600 && !player->alive; ++i) frames(1);
    ASSERT_TRUE(player->alive);
    EXPECT_EQ(p->transform()->parent(), nullptr);
    EXPECT_EQ(player->stage, 1);
    EXPECT_TRUE(onSecondStage(p->transform()->position()))
        << p->transform()->position().x << "," << p->transform()->position().y << "," << p->transform()->position().z;
    // Free again: the stick walks it on over the next stage.
    const Vector3 landed = p->transform()->position();
    seconds(0.5f);
    EXPECT_GT(p->transform()->position().z - landed.z, 2.0f);
    EXPECT_TRUE(onSecondStage(p->transform()->position()));

    Joystick::clearScripted();
    Destroy(root);
    Destroy(cv);
    Destroy(p);
    frames(1);
  }
}

}  // namespace
