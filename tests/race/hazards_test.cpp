/*
 * Exercises the things that get in a racer's way, plus the health bar, the boss finish, the level
 * file checks and the power-up turns, by stepping an engine at 60 frames a second. Hazards are
 * mostly built through the same layout builder as a real stage, and moving objects are stepped
 * frame by frame so that physics reports the contacts. Timed behaviour is checked from both sides
 * of its limit: a little before it nothing has changed yet, a little after it the change is there.
 * Tests that run several cases destroy their objects and step one frame before the next case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/creature_ai.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/rendering.h"
#include "platform/snow_trail.h"
#include "extras/rewarded_points.h"
#include "extras/rv_point.h"
#include "race/enemy_health_bars.h"
#include "race/finishtrigger.h"
#include "race/obstacle.h"
#include "race/obstacle_collider.h"
#include "race/obstacle_wall.h"
#include "race/player_controller.h"
#include "race/race_context_fixture.h"
#include "scenes/level_builder.h"
#include "scenes/level_file.h"

using namespace flurry;

namespace {

struct Hazards : ::testing::Test {
  Engine e;
  void SetUp() override {
    Log::setQuiet(true);
    RenderWorld::install();
    e.createScene("Race");
    // A fixed seed makes the random draws the same from run to run, so the statistical checks
    // cannot pass one day and fail the next.
    Random::seed(11);
  }
  void TearDown() override {
    Log::setQuiet(false);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(1 / 60.f);
  }
  // Adding a half before the cut rounds to the nearest frame: 0.4 s gives int(24.5) = 24 frames
  // and 2.6 s gives 156.
  void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }

  // The player's racer as the race scene builds it, standing still at `at`, with its obstacle sense.
  PLayerController* playerAt(Vector3 at) {
    GameObject* p = GameObject::create("Player");
    p->tag = "Player";
    p->transform()->setPosition(at);
    p->AddComponent<CharacterController>();
    p->AddComponent<Animator>()->controller = AnimatorController::racer();
    auto* trail = p->AddComponent<SnowTrail>();
    auto* pc = p->AddComponent<PLayerController>();
    pc->trailRenderer = trail;
    p->AddComponent<ObstacleCollider>();
    return pc;
  }
  // A layout whose first stage holds the given hazard spots (and the end wall when asked).
  GameObject* layoutWith(std::vector<HazardSetup> hazards, bool wall = false) {
    LevelSetup s = LevelBuilder::fallback();
    s.stages[0].hazards = std::move(hazards);
    s.endWall = wall;
    return LevelBuilder::build(s, "Layout");
  }
  // A kinematic ball with `tag` that rolls from `from` to `to` over half a second.
  GameObject* roll(const std::string& tag, Vector3 from, Vector3 to) {
    GameObject* ball = GameObject::create("Ball");
    ball->tag = tag;
    ball->AddComponent<SphereCollider>()->radius = 0.4f;
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    // The loop includes both ends, so the ball starts exactly at `from` and stops exactly at `to`
    // after 31 frames. Small steps matter for thin targets: a path of 6 units moves 0.2 a frame,
    // less than the ball's radius of 0.4, so it cannot jump over a trigger. The ball stays in the
    // scene until the caller destroys it.
    for (int i = 0; i <= 30; ++i) {
      ball->transform()->setPosition(Vector3::Lerp(from, to, float(i) / 30.0f));
      frames(1);
    }
    return ball;
  }
};

TEST_F(Hazards, ARollerKnocksDownAPlayerWithoutAShieldButNotAnInvinciblePlayer) {
  for (bool invincible : {false, true}) {
    SCOPED_TRACE(invincible ? "invincible" : "unshielded");
    GameObject* root = layoutWith({{"roller", 0.0f, 4.0f}});
    // Right across the roller's way, as a player standing still in the middle of the stage.
    PLayerController* p = playerAt({0.0f, 0.05f, 4.0f});
    p->invincible = invincible;
    bool knocked = false;
    // The loop ends at the first knock, so only the invincible player has to stand through all 480
    // frames.
    for (int i = 0; i < 8 * 60 && !knocked; ++i) {
      frames(1);
      knocked = p->isDead;
    }
    EXPECT_EQ(knocked, !invincible);
    if (!invincible) EXPECT_EQ(p->animator->GetInteger("State"), 2);
    Destroy(p->gameObject());
    Destroy(root);
    // One frame lets the destruction take effect, so the next case does not meet this case's
    // roller or player.
    frames(1);
  }
}

TEST_F(Hazards, TheEndWallBurstsOnceForTheWinBallAndItsPiecesFlyFallAndVanish) {
  GameObject* root = layoutWith({}, true);
  auto* wall = root->GetComponentInChildren<ObstacleWall>();
  ASSERT_NE(wall, nullptr);
  ASSERT_FALSE(wall->mesh.empty());
  // Half a unit up keeps the underside of a ball of radius 0.4 above the wall's own origin.
  const Vector3 at = wall->transform()->position() + Vector3{0, 0.5f, 0};
  Particles& particles = e.system<Particles>();
  frames(2);

  // Racers and other things rolling through leave it standing.
  roll("Player", at - Vector3{0, 0, 3}, at + Vector3{0, 0, 3});
  EXPECT_TRUE(wall->brick->activeSelf());
  EXPECT_FALSE(wall->breakparent->activeSelf());

  // The resting places are noted before the burst, as the distance each piece flies is measured
  // against them.
  std::vector<Vector3> before;
  for (auto& piece : wall->mesh) before.push_back(piece->transform()->position());
  roll("SnowBall", at - Vector3{0, 0, 3}, at + Vector3{0, 0, 3});
  EXPECT_FALSE(wall->brick->activeSelf());
  EXPECT_TRUE(wall->breakparent->activeSelf());
  EXPECT_GT(particles.aliveCount(), 0);
  int moved = 0;
  for (size_t i = 0; i < wall->mesh.size(); ++i) {
    EXPECT_FALSE(wall->mesh[i]->isKinematic);
    // The comparison adds 0 or 1, so `moved` counts the pieces now more than 0.2 units from their
    // place. More than half is enough; with 5 pieces that means at least 3.
    moved += Vector3::Distance(before[i], wall->mesh[i]->transform()->position()) > 0.2f;
  }
  EXPECT_GT(moved, int(wall->mesh.size()) / 2);

  // Counted from the end of the roll, so the pieces have had slightly longer than 2.6 s since the
  // burst.
  seconds(2.6f);
  for (auto& piece : wall->mesh) {
    EXPECT_FALSE(piece->gameObject()->activeSelf());
    EXPECT_FALSE(piece->useGravity);
  }
  // This has to be zero before the second ball rolls, or leftovers of the first burst would be
  // mistaken for a new one.
  ASSERT_EQ(particles.aliveCount(), 0);
  // A second win ball meets no wall: no burst, no puff.
  roll("SnowBall", at - Vector3{0, 0, 3}, at + Vector3{0, 0, 3});
  EXPECT_EQ(particles.aliveCount(), 0);
}

TEST_F(Hazards, ABlockerStandsAndRestsForWholeSecondsFromFiveToNineEachDrawnAfresh) {
  GameObject* g = GameObject::create("Blocker");
  auto* nav = g->AddComponent<NavMeshObstacle>();
  // Starting switched off makes the first recorded flip a switch to on, which is checked below.
  nav->setEnabled(false);
  auto* ob = g->AddComponent<Obstacle>();
  ob->meshObstacle = nav;
  std::vector<std::pair<bool, int>> flips;  // state and the frame it began
  bool last = nav->enabled();
  // 200 seconds of frames: even if every period lasted the longest 9 s there would be 22 flips,
  // enough for the minimum of 20.
  for (int f = 0; f < 200 * 60; ++f) {
    frames(1);
    // The assignment inside the braces records the new state and updates `last` in one go, so each
    // change is stored once.
    if (nav->enabled() != last) flips.push_back({last = nav->enabled(), f});
  }
  ASSERT_GE(flips.size(), 20u);
  EXPECT_TRUE(flips[0].first);
  EXPECT_LE(flips[0].second, 2) << "on a frame after its first";
  std::set<int> onWaits, offWaits;
  bool differ = false;
  // The last flip has no successor to end its period, so it is left out.
  for (size_t i = 0; i + 1 < flips.size(); ++i) {
    const float secs = float(flips[i + 1].second - flips[i].second) / 60.0f;
    const int whole = int(std::lround(secs));
    // One and a half frames of slack allow for a timer that runs out between two frames.
    EXPECT_NEAR(secs, float(whole), 1.5f / 60.0f) << "period " << i;
    EXPECT_GE(whole, 5);
    EXPECT_LE(whole, 9);
    (flips[i].first ? onWaits : offWaits).insert(whole);
    // Compares this period with the next one. Two neighbours may happen to draw the same length,
    // so a single differing pair is enough.
    if (i + 2 < flips.size() && std::lround(float(flips[i + 2].second - flips[i + 1].second) / 60.0f) != whole) differ = true;
  }
  EXPECT_GT(onWaits.size(), 1u);
  EXPECT_GT(offWaits.size(), 1u);
  EXPECT_TRUE(differ) << "the off period is drawn apart from the on period before it";
}

// A camera that looks wherever its object points.
struct TestCamera final : VirtualCamera {
  CameraView computeView(float) override {
    CameraView v;
    v.position = transform()->position();
    v.rotation = transform()->rotation();
    return v;
  }
};

TEST_F(Hazards, TheHealthBarIgnoresAGlanceShowsAfterHalfASecondAndLetsGoAfterLookingAwayLong) {
  GameObject* camObj = GameObject::create("Camera");
  auto* cam = camObj->AddComponent<TestCamera>();
  // The player's racer stands between the camera and what it looks at, as in the race.
  GameObject* player = GameObject::create("Player");
  player->tag = "Player";
  player->transform()->setPosition({0, 0, 3});
  // The capsule is centred at height 1, level with the camera, so the line of sight to the animal
  // at z 7 runs straight through the player at z 3. The bar can only appear if the player does not
  // block the look.
  player->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
  auto spot = [](const std::string& name, const std::string& tag, Vector3 at) {
    GameObject* g = GameObject::create(name);
    g->tag = tag;
    g->transform()->setPosition(at);
    g->AddComponent<BoxCollider>()->size = {1.5f, 3, 1.5f};
    return g;
  };
  GameObject* animal = spot("Penguin", "Animal", {0, 0, 7});
  auto* ai = animal->AddComponent<CreatureAI>();
  ai->displayName = "Penguin";
  ai->startingHealth = 80;
  ai->currentHealth = 60;
  // This is what the camera faces while looking away: an object with a collider, but without the
  // Animal tag.
  spot("Tree", "Untagged", {8, 0, 0});

  GameObject* canvas = GameObject::create("HealthBarCanvas");
  GameObject* host = GameObject::create("Bars");
  auto* bars = host->AddComponent<EnemyHealthBars>();
  bars->PlayerCamera = cam;
  bars->HealthBarCanvas = canvas;
  GameObject* sl = GameObject::create("Slider", canvas->transform());
  bars->healthBarSlider = sl->AddComponent<Slider>();
  bars->healthBarText = GameObject::create("Name", canvas->transform())->AddComponent<Text>();
  auto lookAt = [&](Vector3 p) { camObj->transform()->LookAt(p); };
  camObj->transform()->setPosition({0, 1, 0});
  lookAt({8, 1, 0});
  frames(2);
  EXPECT_FALSE(canvas->activeSelf());

  // A glance of 0.4 s, then away: nothing.
  lookAt({0, 1, 7});
  seconds(0.4f);
  EXPECT_FALSE(canvas->activeSelf());
  lookAt({8, 1, 0});
  frames(2);

  // Looking on past half a second in all shows the animal.
  lookAt({0, 1, 7});
  // A new half second would not be over after 0.3 s. The bar shows because the earlier glance
  // still counts, 0.4 + 0.3 = 0.7 s, so two frames of looking away do not reset the time.
  seconds(0.3f);
  ASSERT_TRUE(canvas->activeSelf());
  EXPECT_EQ(bars->healthBarText->text, " Penguin");
  EXPECT_EQ(bars->healthBarSlider->maxValue, 80.0f);
  EXPECT_EQ(bars->healthBarSlider->value(), 60.0f);
  EXPECT_EQ(bars->currentTarget.get(), animal);

  // Looking away holds the bar for five seconds, then lets the animal go.
  lookAt({8, 1, 0});
  // 4.8 s lies just inside the five seconds, and the further 0.4 s makes 5.2 s, just outside.
  seconds(4.8f);
  EXPECT_TRUE(canvas->activeSelf());
  seconds(0.4f);
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_EQ(bars->currentTarget.get(), nullptr);

  // A dead animal's bar stays a second and goes, even while it is still looked at.
  lookAt({0, 1, 7});
  // The animal was let go, so a full half second of looking is needed again.
  seconds(0.6f);
  ASSERT_TRUE(canvas->activeSelf());
  ai->currentHealth = 0;
  // 0.5 s after the death the bar is still up, already showing zero; at 1.1 s it is gone.
  seconds(0.5f);
  EXPECT_TRUE(canvas->activeSelf());
  EXPECT_EQ(bars->healthBarSlider->value(), 0.0f);
  seconds(0.6f);
  EXPECT_FALSE(canvas->activeSelf());
}

TEST_F(Hazards, TheFirstArrivalAtTheBossFinishDecidesTheRaceForPlayerAndAnimalAlike) {
  int won = 0, lost = 0;
  for (bool animalFirst : {true, false}) {
    SCOPED_TRACE(animalFirst ? "animal first" : "player first");
    won = lost = 0;
    // Each case needs a race of its own, because a decided race takes no second result.
    RaceContext* race = test::makeRaceContext();
    race->onBossPlayerWon = [&] { ++won; };
    race->onAnimalWon = [&](GameObject*) { ++lost; };
    GameObject* fin = GameObject::create("FinishTrigger");
    fin->AddComponent<finishtrigger>();
    fin->AddComponent<BoxCollider>()->isTrigger = true;
    const std::string first = animalFirst ? finishtrigger::kAnimalTag : "Player";
    const std::string second = animalFirst ? "Player" : finishtrigger::kAnimalTag;
    GameObject* a = roll(first, {0, 0, -5}, {0, 0, 0});
    // The second arrival enters the same trigger, but the race is already decided, so neither
    // counter may move again.
    GameObject* b = roll(second, {0, 0, -5}, {0, 0, 0});
    EXPECT_EQ(won, animalFirst ? 0 : 1);
    EXPECT_EQ(lost, animalFirst ? 1 : 0);
    Destroy(fin), Destroy(a), Destroy(b), Destroy(race->gameObject());
    frames(1);
  }
}

TEST_F(Hazards, ALevelFileWithABadHazardOrEndWallIsRefusedWithOneLineNamingTheField) {
  // The file text is joined from pieces: this one leaves the hazards array open, `tail` closes it
  // and leaves the `end` object open so that a case can add a wall to it, and the final braces
  // close the rest.
  const std::string stage = R"({"tiles": {"cols": 8, "rows": 8}, "gate": {"type": 1, "length": 7, "rise": 2.5}, "hazards": [)";
  const std::string tail = R"(]}], "finish": {"length": 8}, "end": {"markers": 5, "length": 14)";
  struct Case {
    std::string hazards, end, field;
  };
  // Each case spoils a single field. In the third one the first spot is fine and the second is
  // not, so the index in the message must be that of the faulty spot.
  for (const Case& c : {
           Case{R"({"kind": "meteor", "x": 0, "z": 4})", "", "stages[0].hazards[0].kind"},
           Case{R"({"kind": "roller", "x": 0, "z": 1.2})", "", "stages[0].hazards[0].z"},
           Case{R"({"kind": "spikes", "x": 0, "z": 4}, {"kind": "blocker", "x": 1, "z": 9.4})", "", "stages[0].hazards[1].z"},
           Case{R"({"kind": "pond", "x": 9, "z": 4})", "", "stages[0].hazards[0].x"},
           Case{"", R"(, "wall": "yes")", "end.wall"},
       }) {
    SCOPED_TRACE(c.field);
    // The error count runs on across cases, so only the difference shows that this file logged a
    // single line.
    const int before = Log::errorCount();
    auto s = parseLevelFile(R"({"stages": [)" + stage + c.hazards + tail + c.end + "}}", "odd.json");
    EXPECT_FALSE(s.has_value());
    EXPECT_EQ(Log::errorCount(), before + 1);
    const std::string line = Log::last(LogLevel::Error);
    EXPECT_NE(line.find("odd.json"), std::string::npos) << line;
    // The colon marks the end of the path, so a message that names only a longer path starting the
    // same way does not match.
    EXPECT_NE(line.find(c.field + ":"), std::string::npos) << line;
  }
  // Beside the stage (lightning, pond) and on the tiles' edges (the rest) is fine.
  auto ok = parseLevelFile(R"({"stages": [)" + stage +
                               R"({"kind": "roller", "x": 0, "z": 2.4}, {"kind": "sweeper", "x": 0, "z": 8.8}, {"kind": "lightning", "x": 3, "z": 0.5})" +
                               tail + R"(, "wall": true}})",
                           "fine.json");
  ASSERT_TRUE(ok.has_value()) << Log::last(LogLevel::Error);
  EXPECT_TRUE(ok->endWall);
}

}  // namespace

namespace {

// A stage's power-up points take turns: all hidden at first, one shown after 3 s, and every 15 s
// all hide again before the next one shows.
TEST_F(Hazards, AStagesPowerUpPointsShowOneAtATime) {
  const std::string text =
      R"({"stages": [{"tiles": {"cols": 8, "rows": 8}, "gate": {"type": 1, "length": 7, "rise": 2.5}, "hazards": [)"
      R"({"kind": "powerup", "x": -2, "z": 4, "power": "grow"}, {"kind": "powerup", "x": 0, "z": 4, "power": "shrink"},)"
      R"({"kind": "powerup", "x": 2, "z": 4, "power": "slow"}]}], "finish": {"length": 8}, "end": {"markers": 5, "length": 14}})";
  auto setup = parseLevelFile(text, "points.json");
  ASSERT_TRUE(setup.has_value());
  GameObject* root = LevelBuilder::build(*setup, "Layout");
  Transform* group = root->transform()->Find("Stage0/PowerUps");
  ASSERT_NE(group, nullptr);
  auto* turns = group->gameObject()->GetComponent<RewardedPoints>();
  ASSERT_TRUE(turns);
  ASSERT_EQ(turns->RVPoints.size(), 3u);
  std::multiset<int> types;
  for (const Ref<GameObject>& p : turns->RVPoints) types.insert(p->GetComponent<RVPoint>()->type);
  // A multiset ignores the order of the points but would still reveal a power that appears twice.
  EXPECT_EQ(types, (std::multiset<int>{0, 1, 4}));
  auto showing = [&] {
    int n = 0;
    for (const Ref<GameObject>& p : turns->RVPoints) n += p->activeSelf() ? 1 : 0;
    return n;
  };
  // Time since the build at each check: 0.5 s, 3.5 s, 14.5 s, 16.5 s and 18.5 s. The fourth falls
  // between the turn at 15 s and the next showing at 18 s.
  frames(30);
  EXPECT_EQ(showing(), 0);
  frames(180);
  EXPECT_EQ(showing(), 1);
  frames(60 * 11);
  EXPECT_EQ(showing(), 1);
  frames(60 * 2);
  EXPECT_EQ(showing(), 0) << "a new turn hides them all";
  frames(60 * 2);
  EXPECT_EQ(showing(), 1);
}

}  // namespace
