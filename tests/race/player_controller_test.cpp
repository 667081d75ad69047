/*
 * Plays the player's side of a race on built courses: walking, gathering snow into a ball, being
 * knocked down, filling ramps, riding, and winning. The stick is scripted, frames are stepped, and
 * the player's fields, the ramp's scale and the race callbacks are then read. The fixture stands
 * in for the rest of the game by filling in the race's callbacks, with bot ball sizes taken from a
 * map. Tests that need an exact amount of snow stop the trail from emitting and set its stock by
 * hand. Stick script, preferences and time scale are static, so they are put back between tests.
 */
#include "race/player_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "race/eliminater.h"
#include "race/race_context_fixture.h"
#include "scenes/level_builder.h"
#include "state/level_behaiour.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

struct PlayerRace : ::testing::Test {
  Engine e;
  LevelBehaiour* level = nullptr;
  PLayerController* player = nullptr;
  // Counts the wins the race has accepted, through its onPlayerWon callback.
  int completes = 0;
  RaceContext* race = nullptr;
  // Ball size of each bot, which the race looks up when it is asked how large an object's ball is.
  std::map<GameObject*, float> botBalls;
  // All that reset has to destroy. Objects a test makes for itself are added here too.
  std::vector<GameObject*> built;

  // Takes down the course, player and bots, for the next case of a table.
  void reset() {
    for (GameObject* g : built) Destroy(g);
    for (auto& [bot, ball] : botBalls) Destroy(bot);
    built.clear();
    botBalls.clear();
    // One frame lets the destruction take effect before the next course is built in the same
    // place.
    frames(1);
    Joystick::clearScripted();
  }

  void SetUp() override {
    Log::setQuiet(true);
    RenderWorld::install();
    e.createScene("T");
    Joystick::clearScripted();
    // The stored level outlives a test, and the ball target table leaves level 5 selected, which
    // would change how fast the ball grows elsewhere.
    PlayerPrefs::SetInt(MyPlayerPrefs::selectedLevelId, 0);
    race = test::makeRaceContext();
    race->onPlayerWon = [this] { ++completes; };
    race->ballScaleOf = [this](GameObject* g) {
      auto it = botBalls.find(g);
      // Objects that are not in the map answer -1, a size that no real ball has.
      return it == botBalls.end() ? -1.0f : it->second;
    };
  }
  void TearDown() override {
    Joystick::clearScripted();
    // The boss win sets the time scale to 2, and being static it would speed up the tests that
    // follow.
    Time::timeScale = 1;
    Log::setQuiet(false);
  }

  // A one-stage course with a ramp gate, and the player standing at `at` facing +z.
  void build(Vector3 at = {LevelBuilder::laneX(1), 0.05f, 1.2f}, RideKind ride = RideKind::None) {
    LevelSetup setup = LevelBuilder::fallback();
    setup.stages[0].gate.ride.kind = ride;
    GameObject* root = LevelBuilder::build(setup, "Layout");
    level = root->GetComponent<LevelBehaiour>();
    built.push_back(root);
    // The lambda reads the `level` member at each call, so a test that builds another course only
    // has to change the member.
    race->currentLevel = [this] { return level; };

    GameObject* cv = GameObject::create("Canvas");
    cv->AddComponent<Canvas>();
    built.push_back(cv);
    GameObject* area = GameObject::create("Joystick", cv->transform());
    area->AddComponent<RectTransform>()->stretch();
    auto* stick = area->AddComponent<Joystick>();

    GameObject* p = GameObject::create("Player");
    p->tag = "Player";
    built.push_back(p);
    p->transform()->setPosition(at);
    p->AddComponent<CharacterController>();
    auto* anim = p->AddComponent<Animator>();
    anim->controller = AnimatorController::racer();
    auto* trail = p->AddComponent<SnowTrail>();
    GameObject* scaler = GameObject::create("BallScaler", p->transform());
    scaler->transform()->localPosition = {0, 0.45f, 0.9f};
    // A zero vector: the ball starts with no size and has to be grown from snow.
    scaler->transform()->localScale = {};
    GameObject* roll = GameObject::create("Ball", scaler->transform());
    GameObject* shield = GameObject::create("Shield", p->transform());
    player = p->AddComponent<PLayerController>();
    player->joystick = stick;
    player->trailRenderer = trail;
    player->ballScaler = scaler->transform();
    player->toRotateBall = roll->transform();
    player->shield = shield;
    for (auto& t : level->tilesManager) player->mytargetparents.push_back(t->gameObject());
    // These frames let the components start, so that the player already has its stair when a test
    // looks at it.
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(1 / 60.f);
  }
  void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }
  Stairs* stair(int lane) { return level->eliminaters[0]->Stairs_[size_t(lane)].get(); }
  // The z scale of the ramp's filler serves as its fill, from 0 for empty to 1 for full.
  float fill(int lane) { return stair(lane)->fillerScalerParent->localScale.z; }
  // A bot standing over the player's body.
  GameObject* botOnPlayer(float ball) {
    GameObject* b = GameObject::create("Bot");
    b->tag = "Bot";
    b->transform()->setPosition(player->transform()->position() + Vector3{0, 0.9f, 0.3f});
    b->AddComponent<SphereCollider>()->radius = 0.4f;
    b->AddComponent<Rigidbody>()->isKinematic = true;
    // Entered before any frame is stepped, so the size is known when physics first reports the
    // touch.
    botBalls[b] = ball;
    return b;
  }
  // Steers with the stick towards (x, z) until within `near` (the turn at 6 units/s circles a
  // closer point) or out of time.
  bool walkTo(float x, float z, float near = 0.7f, float timeout = 8.0f) {
    for (int i = 0; i < int(timeout * 60); ++i) {
      // The direction is worked out afresh each frame, as the player turns gradually and drifts
      // off a straight line. Height is dropped so that slopes do not count as distance.
      Vector3 d = Vector3{x, 0, z} - player->transform()->position();
      d.y = 0;
      if (d.magnitude() < near) return true;
      // The check above has returned for anything closer than `near`, so the length is not zero
      // here, and the stick gets a full push.
      d = d / d.magnitude();
      Joystick::setScripted(d.x, d.z);
      frames(1);
    }
    Vector3 p = player->transform()->position();
    // Records the failure with the position but lets the test go on, so callers must look at the
    // returned value.
    ADD_FAILURE() << "stuck at " << p.x << "," << p.y << "," << p.z << " on the way to " << x << "," << z;
    return false;
  }
};

TEST_F(PlayerRace, BallTargetPerUnitOfSnowIsFourTimesAsLargeBelowLevelFive) {
  struct Case {
    int level;
    float stock, target;
  };
  // Below level 5 the target is 20 times the stock, so 0.05 gives 1.0; from level 5 on it is 5
  // times, so 0.05 gives 0.25. A stock of 1.0 would give 20 or 5, and both are held at 2.0.
  for (Case c : {Case{0, 0.05f, 1.0f}, Case{4, 0.05f, 1.0f}, Case{5, 0.05f, 0.25f}, Case{9, 0.05f, 0.25f},
                 Case{0, 1.0f, 2.0f}, Case{5, 1.0f, 2.0f}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " stock " + std::to_string(c.stock));
    reset();
    PlayerPrefs::SetInt(MyPlayerPrefs::selectedLevelId, c.level);
    build();
    // Without this the walk below would add snow and move the target away from the table's value.
    player->trailRenderer->emitting = false;
    player->trailRenderer->totalLengthDrawn = c.stock;
    Joystick::setScripted(0, 1);
    seconds(0.8f);
    EXPECT_NEAR(player->moveToBallScale, c.target, 1e-5f);
    // The ball grows towards its target over time: after 0.8 s it must be past half of it, and it
    // may not overshoot.
    EXPECT_GT(player->currentBallScale, 0.5f * c.target);
    EXPECT_LE(player->currentBallScale, c.target + 1e-5f);
    EXPECT_EQ(player->ballScaler->localScale.x, player->currentBallScale);
  }
}

TEST_F(PlayerRace, TheExactDeadZoneStandsAndAnythingBeyondWalksAtSixUnitsASecond) {
  build();
  struct Case {
    float h, v;
    bool walks;
  };
  // The limit itself still stands: 0.01 does not walk, while 0.0101 does. The negative value
  // checks that the size of the push counts, not its sign.
  for (Case c : {Case{0, 0, false}, Case{0.01f, 0, false}, Case{0, -0.01f, false}, Case{0, 0.0101f, true}, Case{0, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.h) + "," + std::to_string(c.v));
    // Every case starts from the same place and facing, so neither an earlier walk nor a turn
    // changes the distance.
    player->transform()->setPosition({LevelBuilder::laneX(1), 0.05f, 1.2f});
    player->transform()->setRotation(Quaternion{});
    Joystick::setScripted(c.h, c.v);
    // The player settles into its state before the start point is taken, which keeps the measured
    // half second clean of the change.
    frames(2);
    Vector3 from = player->transform()->position();
    seconds(0.5f);
    Vector3 d = player->transform()->position() - from;
    d.y = 0;
    EXPECT_EQ(player->move, c.walks);
    EXPECT_EQ(player->animator->GetInteger("State"), c.walks ? 1 : 0);
    // 6 units a second over half a second make 3.0. Standing must be exact, with no creeping at
    // all.
    if (c.walks) EXPECT_NEAR(d.magnitude(), 3.0f, 0.15f);
    else EXPECT_EQ(d.magnitude(), 0.0f);
  }
}

TEST_F(PlayerRace, OnlyAStrictlyLargerBallKnocksThePlayerDownAndTheShieldHoldsOffTheNext) {
  build();
  player->trailRenderer->emitting = false;
  player->trailRenderer->totalLengthDrawn = 0.2f;
  // One update brings the ball to exactly 1.0, the size the two bots are measured against.
  player->updateBallScaler();
  ASSERT_EQ(player->currentBallScale, 1.0f);

  GameObject* equal = botOnPlayer(1.0f);
  frames(5);
  EXPECT_FALSE(player->isDead);
  // The untouched stock shows that an equal ball costs nothing, not even some snow.
  EXPECT_EQ(player->trailRenderer->totalLengthDrawn, 0.2f);
  Destroy(equal);
  frames(2);

  GameObject* bigger = botOnPlayer(1.5f);
  frames(2);
  EXPECT_TRUE(player->isDead);
  EXPECT_EQ(player->animator->GetInteger("State"), 2);
  EXPECT_EQ(player->trailRenderer->totalLengthDrawn, 0.0f);
  EXPECT_EQ(player->ballScaler->localScale, Vector3{});
  // By now the knockdown is over and the shield has begun.
  seconds(1.25f);
  EXPECT_FALSE(player->isDead);
  EXPECT_TRUE(player->invincible);
  EXPECT_TRUE(player->shield->activeSelf());

  // Still touching a bigger ball, and a new one arrives: the shield holds.
  Destroy(bigger);
  frames(1);
  botOnPlayer(3.0f);
  // Both sides of the shield's time are checked: some 3.3 s after the knock it still holds against
  // a ball of 3.0, and 0.6 s later it has ended.
  seconds(2.0f);
  EXPECT_FALSE(player->isDead);
  seconds(0.6f);
  EXPECT_FALSE(player->invincible);
  EXPECT_FALSE(player->shield->activeSelf());
}

TEST_F(PlayerRace, AKnockedDownPlayerRegrowsItsBallFromTheSnowItDrawsAfterwards) {
  build({LevelBuilder::laneX(1), 0.05f, 2.6f});
  player->trailRenderer->totalLengthDrawn = 0.5f;
  player->Death();
  EXPECT_EQ(player->trailRenderer->totalLengthDrawn, 0.0f);
  seconds(1.3f);
  Joystick::setScripted(0, 1);
  seconds(0.4f);
  const float stock = player->trailRenderer->totalLengthDrawn;
  EXPECT_GT(stock, 0.05f);
  // The upper limit proves that the 0.5 from before the knock has not come back; this is only new
  // snow.
  EXPECT_LT(stock, 0.2f);
  // The target follows the new stock at 20 per unit as long as the maximum allows: a stock of 0.08
  // would give 1.6.
  EXPECT_NEAR(player->moveToBallScale, std::min(stock * 20.0f, player->maxBallScale), 1e-4f);
}

// The player pushes its own ramp from just in front of it.
struct RampCase {
  float stock;
  float fillAfter;   // the ramp's z scale once the push is over
  float stockAfter;  // what is left
  // Whether the ramp reached 1. That also switches off its filler collider and moves the player
  // one stage on.
  bool full;
};

TEST_F(PlayerRace, PushingTheOwnRampSpendsAWholeStepPerPhysicsStepWhileThereIsSnow) {
  // A step adds 0.05 to the ramp and takes 0.05 of snow. With 0.03 left the whole step is still
  // granted and the stock stops at 0 instead of going negative. 0.5 pays for ten steps and 1.0 for
  // all twenty, while 2.0 leaves 1.0 because a full ramp takes no more.
  for (RampCase c : {RampCase{0.03f, 0.05f, 0.0f, false}, RampCase{0.5f, 0.5f, 0.0f, false},
                     RampCase{1.0f, 1.0f, 0.0f, true}, RampCase{2.0f, 1.0f, 1.0f, true}}) {
    SCOPED_TRACE(c.stock);
    reset();
    build({LevelBuilder::laneX(1), 0.05f, 9.2f});
    player->trailRenderer->emitting = false;
    player->trailRenderer->totalLengthDrawn = c.stock;
    Joystick::setScripted(0, 1);
    seconds(4.0f);
    EXPECT_NEAR(fill(1), c.fillAfter, 1e-4f);
    EXPECT_NEAR(player->trailRenderer->totalLengthDrawn, c.stockAfter, 1e-4f);
    EXPECT_GE(player->trailRenderer->totalLengthDrawn, 0.0f);
    EXPECT_EQ(stair(1)->FillerCollider->enabled(), !c.full);
    EXPECT_EQ(player->stage, c.full ? 1 : 0);
    // Nobody else's ramp took any of it.
    EXPECT_EQ(fill(0), 0.0f);
    EXPECT_EQ(fill(2), 0.0f);
    if (c.full) {
      ASSERT_FALSE(level->eliminaters[0]->colorgivento.empty());
      EXPECT_EQ(level->eliminaters[0]->colorgivento[0].get(), player->gameObject());
    }
  }
}

TEST_F(PlayerRace, TwentyStepsFillAnEmptyRamp) {
  build({LevelBuilder::laneX(1), 0.05f, 9.2f});
  player->trailRenderer->emitting = false;
  player->trailRenderer->totalLengthDrawn = 5.0f;
  Joystick::setScripted(0, 1);
  int steps = 0;
  float last = fill(1);
  // The frame limit ends the test if the ramp never fills.
  for (int i = 0; i < 600 && fill(1) < 1.0f; ++i) {
    frames(1);
    // A frame may hold more than one physics step, so the growth is divided by 0.05 instead of
    // counting frames: a growth of 0.1 counts as two.
    if (fill(1) != last) steps += int(std::lround((fill(1) - last) / 0.05f)), last = fill(1);
  }
  EXPECT_EQ(steps, 20);
  // Twenty steps of 0.05 cost 1.0 of the 5.0.
  EXPECT_NEAR(player->trailRenderer->totalLengthDrawn, 4.0f, 1e-4f);
}

TEST_F(PlayerRace, SweepingTheStageFillsTheRampAndCarriesThePlayerToTheFinish) {
  build();
  // Serpentine over the snow, then into the own lane and on up the ramp.
  bool ok = true;
  const float xs[] = {-3.0f, -1.8f, -0.6f, 0.6f, 1.8f, 3.0f};
  for (int i = 0; i < 6; ++i) {
    // Even columns are walked away from the start and odd ones back, so each column begins at the
    // depth where the one before it ended and the walk between them is only sideways.
    const bool up = i % 2 == 0;
    // Once a walk has failed, the && skips the remaining ones, so a single stuck spot is reported
    // once.
    ok = ok && walkTo(xs[i], up ? 2.5f : 8.7f);
    ok = ok && walkTo(xs[i], up ? 8.7f : 2.5f);
  }
  ASSERT_TRUE(ok);
  EXPECT_GT(player->trailRenderer->totalLengthDrawn, 1.0f);
  EXPECT_GT(player->currentBallScale, 1.0f);
  // Getting into the lane well before the ramp leaves room to straighten out, so the player meets
  // its own ramp and not a neighbour's.
  ASSERT_TRUE(walkTo(LevelBuilder::laneX(1), 5.5f));
  ASSERT_TRUE(walkTo(LevelBuilder::laneX(1), 8.8f, 0.4f));
  const float swept = player->trailRenderer->totalLengthDrawn;
  Joystick::setScripted(0, 1);
  // Stops at the win, or after 15 s if it never comes.
  for (int i = 0; i < 60 * 15 && completes == 0; ++i) frames(1);
  EXPECT_GE(fill(1), 1.0f);
  // The ramp cost 1.0; the last tile before the gate may still add a little.
  EXPECT_NEAR(player->trailRenderer->totalLengthDrawn, swept - 1.0f, 0.02f);
  EXPECT_EQ(player->stage, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_GT(player->transform()->position().z, stair(1)->fillerScalerParent->position().z);
}

TEST_F(PlayerRace, AFullRampAtTheLastGateAdvancesTheStageButKeepsItsStairAndSkipsTheInterstitial) {
  int interstitials = 0;
  race->rampCompleteInterstitial = [&] { ++interstitials; };
  build({LevelBuilder::laneX(1), 0.05f, 9.2f});
  Stairs* own = player->assignStair.get();
  ASSERT_EQ(own, stair(1));
  player->trailRenderer->emitting = false;
  player->trailRenderer->totalLengthDrawn = 1.5f;
  Joystick::setScripted(0, 1);
  seconds(4.0f);
  // The course has a single gate, so stage 1 is already past the last one and there is no next
  // stair to take. That is why the old stair has to stay.
  EXPECT_EQ(player->stage, 1);
  EXPECT_EQ(player->assignStair.get(), own);
  EXPECT_EQ(interstitials, 0);
}

TEST_F(PlayerRace, ARideAtTheRampsEndTakesThePlayerToItsStopAndHandsItBack) {
  for (RideKind kind : {RideKind::Lift, RideKind::Ride, RideKind::Slide}) {
    SCOPED_TRACE(int(kind));
    reset();
    build({LevelBuilder::laneX(1), 0.05f, 9.2f}, kind);
    player->trailRenderer->emitting = false;
    player->trailRenderer->totalLengthDrawn = 1.0f;
    Joystick::setScripted(0, 1);
    // The stock of 1.0 is just enough for the full ramp, which is what starts the ride.
    for (int i = 0; i < 600 && fill(1) < 1.0f; ++i) frames(1);
    frames(3);
    // While the ride carries the player `alive` is false, and it turns true again when the player
    // is handed back.
    EXPECT_FALSE(player->alive);
    // The ride has its racer back by the time it is over.
    for (int i = 0; i < 600 && !player->alive; ++i) frames(1);
    EXPECT_EQ(player->stage, 1);
    EXPECT_TRUE(player->alive);
    // The player must not stay attached to the ride, or it would go on moving with it.
    EXPECT_EQ(player->transform()->parent(), nullptr);
    // Delivered onto the finish platform beyond the gap, standing on its top.
    Vector3 lo, hi, at = player->transform()->position();
    level->transform()->Find("Finish/Platform")->gameObject()->GetComponent<BoxCollider>()->bounds(lo, hi);
    EXPECT_TRUE(at.x > lo.x && at.x < hi.x && at.z > lo.z && at.z < hi.z) << at.x << "," << at.z;
    EXPECT_NEAR(at.y, hi.y, 0.15f);
  }
}

TEST_F(PlayerRace, TheWinWalksToTheEndMarkerKicksAndTheWinBallShrinksAtEachMarker) {
  build();
  GameObject* winBall = GameObject::create("PlayerBallAnim");
  built.push_back(winBall);
  GameObject::create("Roll", winBall->transform());
  winBall->SetActive(false);
  int victories = 0, timersStopped = 0;
  // The callback ignores its boss flag, as this test has only one ball.
  race->winBall = [&](bool) { return winBall; };
  race->victory = [&] { ++victories; };
  race->stopRaceTimers = [&] { ++timersStopped; };
  player->trailRenderer->emitting = false;
  player->trailRenderer->totalLengthDrawn = 0.2f;
  // Brings the player's ball to 1.0, the size the win ball is expected to take over below.
  player->updateBallScaler();

  // No navigation mesh here: the player still reaches the marker on its own.
  GameObject* marker = GameObject::create("EndPos");
  built.push_back(marker);
  marker->transform()->setPosition({LevelBuilder::laneX(1), 0.05f, 4.0f});
  player->playLevelWin(marker->transform());
  EXPECT_EQ(timersStopped, 1);
  seconds(1.5f);
  // The win sets `isDead` too, so the flag alone does not mean that the player was knocked down.
  EXPECT_TRUE(player->isDead);
  EXPECT_TRUE(player->levelWin);
  seconds(0.6f);
  EXPECT_TRUE(player->isLevelWinBall);
  EXPECT_TRUE(winBall->activeSelf());
  // The player's own ball is hidden once the win ball has taken its place.
  EXPECT_FALSE(player->ballScaler->gameObject()->activeSelf());
  EXPECT_EQ(winBall->transform()->localScale, Vector3(1, 1, 1));
  EXPECT_EQ(player->currentAnimBallScale, Vector3(1, 1, 1));

  // 1.0 takes four markers of 0.27 to use up.
  for (int i = 0; i < 3; ++i) player->reduceBall();
  EXPECT_TRUE(player->isLevelWinBall);
  // The shrink takes a moment to show: three markers of 0.27 leave 0.19.
  seconds(0.4f);
  EXPECT_NEAR(winBall->transform()->localScale.x, 1.0f - 3 * player->reduceOneBlockBall, 1e-4f);
  // The fourth would bring 0.19 down to -0.08, so the ball is used up, and its scale is zero at
  // once without waiting for frames.
  player->reduceBall();
  EXPECT_FALSE(player->isLevelWinBall);
  EXPECT_EQ(winBall->transform()->localScale, Vector3{});
  seconds(6.0f);
  EXPECT_EQ(victories, 1);
  EXPECT_FALSE(winBall->activeSelf());
}

TEST_F(PlayerRace, TheBossWinDoublesTimeAndSendsTheBossBallWithoutSpinOrVictory) {
  build();
  GameObject* mainBall = GameObject::create("PlayerBallAnim");
  GameObject* bossBall = GameObject::create("PlayerBallAnimD");
  GameObject* roll = GameObject::create("Roll", bossBall->transform());
  built.insert(built.end(), {mainBall, bossBall});
  mainBall->SetActive(false);
  bossBall->SetActive(false);
  int victories = 0;
  GameObject* camTarget = nullptr;
  race->winBall = [&](bool boss) { return boss ? bossBall : mainBall; };
  race->victory = [&] { ++victories; };
  race->showBallCamera = [&](GameObject* g) { camTarget = g; };
  player->playerWinPos = player->transform()->position();
  player->playLevelWinD(nullptr);
  seconds(1.0f);
  EXPECT_EQ(Time::timeScale, 2.0f);
  EXPECT_TRUE(bossBall->activeSelf());
  EXPECT_FALSE(mainBall->activeSelf());
  EXPECT_EQ(camTarget, bossBall);
  const Quaternion before = roll->transform()->rotation();
  // The ball is moved by hand, so a ball that turned with its travel would turn its child here.
  // The boss ball must not.
  bossBall->transform()->setPosition(bossBall->transform()->position() + Vector3{0, 0, 3});
  frames(5);
  EXPECT_EQ(roll->transform()->rotation(), before);
  // Long enough that a victory like the one in the normal win would have come.
  seconds(7.0f);
  EXPECT_EQ(victories, 0);
}

}  // namespace

// A gate's volume moves the player on only when it is the current stage's gate and the player
// leaves it on the far side: stepping back out, or brushing the last gate again from the new
// stage, must not skip a stage.
TEST_F(PlayerRace, OnlyTheCurrentGateLeftForwardsMovesThePlayerOn) {
  build();
  LevelSetup setup = LevelBuilder::fallback();
  setup.stages.push_back(setup.stages[0]);
  GameObject* root = LevelBuilder::build(setup, "TwoStages");
  // The player finds its course through the race's callback, so changing the member moves it over
  // to the two-stage course.
  level = root->GetComponent<LevelBehaiour>();
  built.push_back(root);
  frames(1);
  std::vector<Collider*> gates;
  for (int k = 0; k < 2; ++k)
    gates.push_back(root->transform()->Find("Stage" + std::to_string(k) + "/GateTrigger")->gameObject()->GetComponent<Collider>());
  // Ramp gates too: a player who crosses on another racer's full ramp fills none of its own,
  // and only the volume tells that it reached the next stage.
  for (Collider* g : gates) EXPECT_TRUE(g->isActiveAndEnabled());
  // Puts the player `dz` beyond the gate's centre and calls the exit handler directly, so the
  // outcome depends only on the gate and the side the player is on.
  auto leave = [&](int gate, float dz) {
    Vector3 c = gates[size_t(gate)]->transform()->position();
    player->transform()->setPosition(c + Vector3{0, 0, dz});
    player->OnTriggerExit(gates[size_t(gate)]);
  };
  leave(0, -2.0f);
  EXPECT_EQ(player->stage, 0) << "stepped back out of the gate";
  leave(0, 2.0f);
  EXPECT_EQ(player->stage, 1);
  // The new stair is not checked at once; the player is given frames to take it.
  frames(2);
  EXPECT_EQ(player->assignStair.get(), level->eliminaters[1]->Stairs_[1].get()) << "on its lane at the new gate";
  leave(0, 2.0f);
  EXPECT_EQ(player->stage, 1) << "the old gate again";
  leave(1, 2.0f);
  // 2 is one past the last gate of a two-stage course.
  EXPECT_EQ(player->stage, 2);
}

// A bot into the finish in the same physics step was reported first: that bot won, not the
// player. A finish the race takes wins once.
TEST_F(PlayerRace, AFinishAlreadyTakenThisStepIsNotAWin) {
  build();
  Collider* fin = level->transform()->Find("Finish/FinishTrigger")->gameObject()->GetComponent<Collider>();
  GameObject* bot = GameObject::create("Bot");
  built.push_back(bot);
  // The bot's arrival must be accepted first, or the player's entry below would rightly count as a
  // win.
  ASSERT_TRUE(race->botFinished(bot));
  player->OnTriggerEnter(fin);
  EXPECT_EQ(completes, 0);
  // A refused win leaves the finish collider switched on, while the accepted one at the end
  // switches it off.
  EXPECT_TRUE(fin->enabled());

  Destroy(race->gameObject());
  race = test::makeRaceContext();
  // The new race starts without callbacks, so the counter has to be connected again.
  race->onPlayerWon = [this] { ++completes; };
  player->OnTriggerEnter(fin);
  // Calling the handler directly gets past the disabled collider, so it is not the collider that
  // keeps the second entry from counting.
  player->OnTriggerEnter(fin);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(race->phase(), RacePhase::Won);
  EXPECT_FALSE(fin->enabled());
}
