/*
 * Runs creatures over walkable ground and checks that they reach their goals in time. One test
 * sends a single CreatureAI across two hand-made floors, slowing it on the way and watching for a
 * leap; the other races three animals through each shipped boss layout. Both advance the engine in
 * 1/60 s frames and count game time from those frames, so the machine's speed does not enter the
 * figures.
 */
#include "platform/creature_ai.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "race/finishtrigger.h"
#include "race/race_context_fixture.h"
#include "scenes/animal_factory.h"
#include "scenes/level_builder.h"
#include "state/level_behaiour.h"
#include "state/levels_number_manager.h"

using namespace flurry;

namespace {

struct Creatures : ::testing::Test {
  Engine e;
  void SetUp() override {
    Log::setQuiet(true);
    e.createScene("T");
  }
  void TearDown() override {
    Log::setQuiet(false);
  }
  GameObject* ground(Vector3 topCentre, Vector3 size) {
    GameObject* g = GameObject::create("Ground");
    // Lowers the centre by half the thickness so that the top surface lies at topCentre: a top at
    // 2.5 with thickness 1 puts the centre at 2.0.
    g->transform()->setPosition(topCentre - Vector3{0, size.y * 0.5f, 0});
    g->transform()->localScale = size;
    g->AddComponent<BoxCollider>()->walkable = true;
    return g;
  }
  // Steps frames until `done` or `seconds` of game time pass; returns the game time taken.
  float runUntil(float seconds, const std::function<bool()>& done) {
    // The condition is tested after each frame, so success returns at least 1/60 s and -1 can only
    // mean the time ran out.
    for (int i = 0; i < int(seconds * 60); ++i) {
      e.frame(1 / 60.f);
      if (done()) return float(i + 1) / 60.0f;
    }
    return -1.0f;
  }
};

TEST_F(Creatures, WalksWhereTheMeshGoesLeapsWhereItEndsAndHonoursASlowDownOnTheWay) {
  // Two floors with a 6-unit gap, the far one 2.5 higher, as a stage and the next beyond a ramp.
  ground({0, 0, 0}, {6, 1, 10});
  ground({0, 2.5f, 14}, {6, 1, 10});
  GameObject* g = GameObject::create("Creature");
  g->tag = finishtrigger::kAnimalTag;
  g->transform()->setPosition({0, 0, -4});
  g->AddComponent<NavMeshAgent>();
  auto* ai = g->AddComponent<CreatureAI>();
  ai->walkingSpeed = 2.0f;
  ai->runningSpeed = 4.0f;
  ai->route = {{{0, 0, 4}, 0.0f, false}, {{0, 2.5f, 12}, 0.0f, true}};
  int reached = 0;
  ai->onGoalReached = [&](CreatureAI&) { ++reached; };

  // Half way along the first leg its speeds are halved, as a slow-down does.
  e.frame(1 / 60.f);
  ASSERT_GT(runUntil(2.0f, [&] { return g->transform()->position().z > -1.0f; }), 0.0f);
  ai->walkingSpeed *= 0.5f;
  ai->runningSpeed *= 0.5f;
  // At the unhalved walking speed of 2 these 4 units would take about 2 s, so the 3.5 s bound
  // shows that the new speeds are picked up mid-leg. A timeout's -1 fails it too.
  const float slow = runUntil(10.0f, [&] { return g->transform()->position().z > 3.0f; });
  EXPECT_GT(slow, 3.5f) << "4 units at the halved walking speed of 1 take about 4 s";
  EXPECT_EQ(reached, 0);

  // Latched every frame, because `leaping` may be false again by the time the goal is reached.
  bool leapt = false;
  const float t = runUntil(15.0f, [&] {
    leapt = leapt || ai->leaping;
    return reached > 0;
  });
  ASSERT_GT(t, 0.0f) << "stuck at z " << g->transform()->position().z;
  EXPECT_TRUE(leapt);
  EXPECT_TRUE(ai->reachedGoal);
  Vector3 p = g->transform()->position();
  EXPECT_NEAR(p.z, 12.0f, 0.4f);
  EXPECT_NEAR(p.y, 2.5f, 0.15f);
  EXPECT_EQ(reached, 1);
}

TEST_F(Creatures, EveryAnimalRacesTheBossLayoutsToTheFinishWellWithinTheShortestLevelTime) {
  // The shortest level time of the catalogue: a Boss race gets at least this.
  float shortest = 1e9f;
  for (float s : LevelsNumberManager::shipped().levelsTime) shortest = std::min(shortest, s);
  for (const std::string& file : LevelsNumberManager::shipped().bossFiles) {
    SCOPED_TRACE(file);
    Random::seed(7);
    GameObject* root = LevelBuilder::buildFile(file, "Layout");
    LevelBehaiour* level = root->GetComponent<LevelBehaiour>();
    RaceContext* race = test::makeRaceContext();
    race->currentLevel = [level] { return level; };
    race->start();
    float first = -1.0f, elapsed = 0.0f;
    int finished = 0;
    // When this fires inside e.frame, `elapsed` does not yet include that frame, so `first` reads
    // up to 1/60 s early. Later calls still raise the count but leave `first` alone.
    race->onAnimalWon = [&](GameObject*) {
      ++finished;
      if (first < 0.0f) first = elapsed;
    };
    // The race manager places the animals on the bots' starts and shows them.
    std::vector<CreatureAI*> animals;
    std::vector<GameObject*> objs;
    for (int i = 0; i < 3; ++i) {
      GameObject* a = scenes::buildAnimal(i, nullptr);
      // Hidden while it is moved, so it becomes active already at its start. Animals 0, 1 and 2
      // take starts 1, 2 and 3, which needs at least four entries.
      a->SetActive(false);
      Transform* start = level->startPoint->startPositions[size_t(i + 1)].get();
      a->transform()->setPosition(start->position());
      a->transform()->setRotation(start->rotation());
      a->SetActive(true);
      animals.push_back(a->GetComponent<CreatureAI>());
      objs.push_back(a);
    }
    std::vector<float> times(3, -1.0f);
    // Stops after 4200 frames (70 s), or sooner once all three have arrived. A time of -1 means
    // not there yet, and testing for it below keeps the first arrival from being overwritten.
    for (int f = 0; f < int(70 * 60) && (times[0] < 0 || times[1] < 0 || times[2] < 0); ++f) {
      e.frame(1 / 60.f);
      elapsed += 1 / 60.f;
      for (int i = 0; i < 3; ++i)
        if (times[size_t(i)] < 0 && animals[size_t(i)]->reachedGoal) times[size_t(i)] = elapsed;
    }
    std::printf("[ figures  ] %s: first animal in the finish volume after %.1f s; at their spots %.1f / %.1f / %.1f s\n",
                file.c_str(), double(first), double(times[0]), double(times[1]), double(times[2]));
    EXPECT_EQ(finished, 1) << "only the first arrival decides the race";
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, shortest * 0.9f);
    for (int i = 0; i < 3; ++i) EXPECT_GT(times[size_t(i)], 0.0f) << animals[size_t(i)]->displayName << " never got there";
    for (GameObject* a : objs) Destroy(a);
    Destroy(root);
    Destroy(race->gameObject());
    // Lets the destroys take effect before the next layout is built, while the locals captured by
    // onAnimalWon still exist.
    e.frame(1 / 60.f);
  }
}

}  // namespace
