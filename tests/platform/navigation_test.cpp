#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"

using namespace flurry;

namespace {

// A box from its top-centre point, so tests can say where the floor is.
NavBox floorBox(Vector3 topCentre, float sx, float sz, float thickness = 1.0f, Quaternion rot = {}) {
  NavBox b;
  b.halfExtents = {sx * 0.5f, thickness * 0.5f, sz * 0.5f};
  b.rotation = rot;
  b.center = topCentre - rot * Vector3{0, thickness * 0.5f, 0};
  return b;
}

struct NavWorld : ::testing::Test {
  Engine e;
  Navigation* nav = nullptr;
  void SetUp() override {
    Log::setQuiet(true);
    e.createScene("T");
    nav = &e.system<Navigation>();
  }
  void TearDown() override { Log::setQuiet(false); }

  NavMeshAgent* agentAt(Vector3 p, const std::string& name = "bot") {
    auto* g = GameObject::create(name);
    g->transform()->setPosition(p);
    return g->AddComponent<NavMeshAgent>();
  }
  NavMeshObstacle* obstacleAt(Vector3 centre, Vector3 size) {
    auto* g = GameObject::create("block");
    g->transform()->setPosition(centre);
    auto* ob = g->AddComponent<NavMeshObstacle>();
    ob->size = size;
    return ob;
  }
  // Builds from plain boxes plus the obstacle components of the scene.
  void buildFrom(std::vector<NavBox> ground) {
    NavBuildInput in = nav->collect();
    in.ground = std::move(ground);
    ASSERT_TRUE(nav->build(in));
  }
  // Steps frames until `done` or `seconds` of game time pass; `each` sees every frame.
  bool runUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      e.frame(1 / 60.f);
      if (each) each();
      if (done()) return true;
    }
    return false;
  }
  static bool arrived(NavMeshAgent* a) {
    return !a->pathPending() && a->hasPath() && a->remainingDistance() < 0.01f && a->velocity().sqrMagnitude() == 0;
  }
};

TEST_F(NavWorld, AgentWalksToItsDestinationAndFacesTheWayItWent) {
  buildFrom({floorBox({0, 0, 0}, 20, 20)});
  NavMeshAgent* a = agentAt({-5, 0, 0});
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  EXPECT_TRUE(a->pathPending());
  ASSERT_TRUE(runUntil(6, [&] { return arrived(a); }));
  Vector3 p = a->transform()->position();
  EXPECT_NEAR(p.x, 5, 0.05f);
  EXPECT_NEAR(p.z, 0, 0.05f);
  EXPECT_NEAR(p.y, 0, 0.1f) << "the feet follow the floor";
  EXPECT_GT(a->transform()->forward().x, 0.9f);
  EXPECT_TRUE(a->isOnNavMesh());
  // Arrived agents stand still and asking again for the same spot changes nothing.
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  e.runFor(0.5);
  EXPECT_EQ(a->transform()->position(), p);
}

TEST_F(NavWorld, EnabledObstacleIsWalkedAroundAndDisabledOneWalkedThrough) {
  NavMeshObstacle* ob = obstacleAt({0, 0.5f, 0}, {2, 1, 6});
  buildFrom({floorBox({0, 0, 0}, 20, 20)});
  NavMeshAgent* a = agentAt({-5, 0, 0});
  auto inBox = [&] {
    Vector3 p = a->transform()->position();
    return std::fabs(p.x) < 1 && std::fabs(p.z) < 3;
  };
  bool entered = false;
  auto watch = [&] { entered = entered || inBox(); };

  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  ASSERT_TRUE(runUntil(10, [&] { return arrived(a); }, watch));
  EXPECT_FALSE(entered) << "went through an enabled obstacle";

  ob->setEnabled(false);
  ASSERT_TRUE(a->SetDestination({-5, 0, 0}));
  ASSERT_TRUE(runUntil(10, [&] { return arrived(a); }, watch));
  EXPECT_TRUE(entered) << "took the detour round a disabled obstacle";

  // Switched on while the agent heads straight for it: it plans again and keeps out.
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  e.runFor(0.3);
  ASSERT_FALSE(inBox());
  ob->setEnabled(true);
  entered = false;
  ASSERT_TRUE(runUntil(10, [&] { return arrived(a); }, watch));
  EXPECT_FALSE(entered);
  EXPECT_NEAR(a->transform()->position().x, 5, 0.05f);
}

TEST_F(NavWorld, CodeGlidesAnAgentWithoutPathAndTheNextPathStartsThere) {
  buildFrom({floorBox({0, 0, 0}, 20, 20)});
  NavMeshAgent* a = agentAt({-5, 0, -5});
  ASSERT_TRUE(a->SetDestination({-5, 0, 5}));
  e.runFor(0.5);
  a->ResetPath();
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->velocity(), Vector3{});
  EXPECT_EQ(a->remainingDistance(), 0.0f);
  // Glide as a bot does at a gate: the agent never pulls the transform back.
  Vector3 glideTo{6, 0, 0};
  Vector3 set = a->transform()->position();
  while (set != glideTo) {
    set = Vector3::MoveTowards(set, glideTo, 4.5f / 60);
    a->transform()->setPosition(set);
    e.frame(1 / 60.f);
    ASSERT_EQ(a->transform()->position(), set);
  }

  ASSERT_TRUE(a->SetDestination({6, 0, 6}));
  e.frame(1 / 60.f);
  e.frame(1 / 60.f);
  EXPECT_LT(Vector3::Distance(a->transform()->position(), glideTo), 0.2f) << "jumped back to the old spot";
  ASSERT_TRUE(runUntil(6, [&] { return arrived(a); }));
  EXPECT_NEAR(a->transform()->position().z, 6, 0.05f);
}

TEST_F(NavWorld, ChaserFollowsADestinationThatMovesEveryFrame) {
  NavMeshObstacle* wall = obstacleAt({0, 0.5f, 2}, {8, 1, 1});
  buildFrom({floorBox({0, 0, 0}, 20, 20)});
  (void)wall;
  NavMeshAgent* a = agentAt({0, 0, -5});
  a->speed = 5;
  Vector3 runner{-6, 0, 6};
  bool entered = false;
  // The runner crosses behind the wall; the chaser asks for its spot every frame.
  ASSERT_TRUE(runUntil(8, [&] { return runner.x >= 6 && arrived(a); }, [&] {
    runner.x = std::min(6.0f, runner.x + 2.0f / 60);
    ASSERT_TRUE(a->SetDestination(runner));
    Vector3 p = a->transform()->position();
    entered = entered || (std::fabs(p.x) < 4 && std::fabs(p.z - 2) < 0.5f);
  }));
  EXPECT_NEAR(a->transform()->position().x, 6, 0.05f);
  EXPECT_NEAR(a->transform()->position().z, 6, 0.05f);
  EXPECT_FALSE(entered);
}

TEST_F(NavWorld, TimeScaleZeroFreezesAgentsAndIsStoppedHoldsThem) {
  buildFrom({floorBox({0, 0, 0}, 20, 20)});
  NavMeshAgent* a = agentAt({-5, 0, 0});
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  e.runFor(0.5);
  Vector3 p = a->transform()->position();
  ASSERT_GT(p.x, -4.5f);
  Time::timeScale = 0;
  e.runFor(1.0);
  EXPECT_EQ(a->transform()->position(), p);
  Time::timeScale = 1;
  e.runFor(0.3);

  // isStopped brakes to a halt and keeps the path for later.
  a->isStopped = true;
  e.runFor(1.0);
  p = a->transform()->position();
  e.runFor(0.5);
  EXPECT_EQ(a->transform()->position(), p);
  EXPECT_TRUE(a->hasPath());
  a->isStopped = false;
  EXPECT_TRUE(runUntil(6, [&] { return arrived(a); }));
}

TEST_F(NavWorld, DestinationOffTheMeshSnapsWhenCloseAndFailsWithOneLineWhenFar) {
  buildFrom({floorBox({0, 0, 0}, 10, 10)});
  NavMeshAgent* a = agentAt({0, 0, 0});
  // Just past the edge: the nearest mesh point (the edge minus the racer's radius).
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  EXPECT_NEAR(a->destination().x, 4.6f, 0.15f);
  ASSERT_TRUE(runUntil(6, [&] { return arrived(a); }));

  int errors = Log::errorCount();
  EXPECT_FALSE(a->SetDestination({60, 0, 0}));
  EXPECT_FALSE(a->SetDestination({60, 0, 0}));
  EXPECT_EQ(Log::errorCount(), errors + 1) << "a bot asking every frame logs once";
  EXPECT_FALSE(a->hasPath());
  Vector3 p = a->transform()->position();
  e.runFor(0.5);
  EXPECT_EQ(a->transform()->position(), p);
  EXPECT_TRUE(a->SetDestination({0, 0, 0})) << "a good destination works again";
}

TEST_F(NavWorld, BrokenGroundIsLeftOutWithOneLineAndNoGroundMeansNoMesh) {
  NavBox broken = floorBox({0, 0, 0}, 4, 4);
  broken.center.x = std::nanf("");
  NavBox faraway = floorBox({0, 0, 0}, 4, 4);
  faraway.center.z = 1e9f;
  int errors = Log::errorCount();
  buildFrom({floorBox({0, 0, 0}, 10, 10), broken, faraway});
  EXPECT_EQ(Log::errorCount(), errors + 1);
  NavMeshAgent* a = agentAt({0, 0, 0});
  ASSERT_TRUE(a->SetDestination({3, 0, 3}));
  EXPECT_TRUE(runUntil(4, [&] { return arrived(a); }));

  errors = Log::errorCount();
  EXPECT_FALSE(nav->build({}));
  EXPECT_EQ(Log::errorCount(), errors + 1);
  EXPECT_FALSE(nav->hasMesh());
  EXPECT_FALSE(a->hasPath()) << "the path went with the mesh";
  EXPECT_FALSE(a->isOnNavMesh());
}

// Level pieces a racer must be able to walk: a 1-unit ramp lane and a staircase of 0.4 steps.
TEST_F(NavWorld, RampLanesAndStaircaseStepsAreWalkable) {
  struct Case {
    const char* name;
    std::vector<NavBox> bridge;
  };
  // Lower stage ends at z = 5, upper stage (2 units higher) starts at z = 13.
  float rise = 2, run = 8;
  float pitch = std::atan2(rise, run) * kRad2Deg;
  float len = std::sqrt(rise * rise + run * run);
  std::vector<NavBox> stairs;
  for (int i = 0; i < 5; ++i)
    stairs.push_back(floorBox({0, 0.4f * (i + 1), 5.8f + 1.6f * i}, 1, 1.6f, 0.4f * (i + 1)));
  const Case cases[] = {
      {"ramp lane", {floorBox({0, rise / 2, 9}, 1, len, 0.2f, Quaternion::Euler(-pitch, 0, 0))}},
      {"staircase", stairs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NavBox> ground = {floorBox({0, 0, 0}, 6, 10), floorBox({0, 2, 18}, 6, 10)};
    ground.insert(ground.end(), c.bridge.begin(), c.bridge.end());
    buildFrom(ground);
    NavMeshAgent* a = agentAt({0, 0, 0});
    ASSERT_TRUE(a->SetDestination({0, 2, 20}));
    ASSERT_TRUE(runUntil(20, [&] { return arrived(a); }));
    EXPECT_NEAR(a->transform()->position().z, 20, 0.05f);
    EXPECT_NEAR(a->transform()->position().y, 2, 0.1f);
    Destroy(a->gameObject());
    e.frame(1 / 60.f);
  }
}

// A walkable platform piece as a level scene builds it: a scaled unit box collider.
GameObject* groundPiece(Vector3 topCentre, float sx, float sz) {
  auto* g = GameObject::create("ground");
  g->transform()->setPosition(topCentre - Vector3{0, 0.5f, 0});
  g->transform()->localScale = {sx, 1, sz};
  g->AddComponent<BoxCollider>()->walkable = true;
  return g;
}

TEST_F(NavWorld, AdditiveSceneLoadBringsItsWalkableGroundIntoTheMeshAndUnloadTakesItAway) {
  groundPiece({0, 0, 0}, 10, 10);
  SceneManager::registerScene("NavTestAnnex", [](Scene&) {
    groundPiece({0, 0, 10}, 10, 10);
    // Solid but not walkable (a fence along the agent's way): not part of the ground, so it
    // neither adds to the mesh nor cuts it.
    GameObject::create("fence")->AddComponent<BoxCollider>()->size = {1, 1, 30};
  });
  NavMeshAgent* a = agentAt({0, 0, 0});
  EXPECT_FALSE(a->SetDestination({0, 0, 12})) << "the annex is not loaded yet";

  ASSERT_TRUE(SceneManager::LoadScene("NavTestAnnex", LoadSceneMode::Additive));
  e.frame(1 / 60.f);
  ASSERT_TRUE(a->SetDestination({0, 0, 12}));
  ASSERT_TRUE(runUntil(8, [&] { return arrived(a); }));
  EXPECT_NEAR(a->transform()->position().z, 12, 0.05f);
  EXPECT_NEAR(a->transform()->position().x, 0, 0.05f);
  EXPECT_EQ(nav->stats().builds, 2);

  // Unloading takes the ground away again.
  ASSERT_TRUE(a->Warp({0, 0, 0}));
  ASSERT_TRUE(SceneManager::UnloadScene("NavTestAnnex"));
  e.frame(1 / 60.f);
  EXPECT_FALSE(a->SetDestination({0, 0, 12}));
}

}  // namespace
