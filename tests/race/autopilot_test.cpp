#include "race/autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "race/ai_controller.h"
#include "race/eliminater.h"
#include "race/player_controller.h"
#include "race/race_context_fixture.h"
#include "scenes/bot_factory.h"
#include "scenes/level_builder.h"
#include "state/level_behaiour.h"
#include "state/levels_number_manager.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

// Leaves the autopilot's own skill (a casual player's).
constexpr float kDefaultSkill = -1.0f;

struct AutopilotRace : ::testing::Test {
  Engine e;
  RaceContext* context = nullptr;
  LevelBehaiour* level = nullptr;
  PLayerController* player = nullptr;
  Autopilot* pilot = nullptr;
  std::vector<AIcontroller*> bots;
  std::vector<GameObject*> built;
  bool playerWon = false;
  float finishedAt = 0;

  void SetUp() override {
    Log::setQuiet(true);
    RenderWorld::install();
    e.createScene("T");
    PlayerPrefs::deleteAll();
    Joystick::clearScripted();
  }
  void TearDown() override {
    Joystick::clearScripted();
    PlayerPrefs::deleteAll();
    Time::timeScale = 1;
    Log::setQuiet(false);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(1 / 60.f);
  }
  void reset() {
    for (GameObject* g : built) Destroy(g);
    built.clear();
    bots.clear();
    player = nullptr;
    playerWon = false;
    Joystick::clearScripted();
    Time::timeScale = 1;
    if (context) Destroy(context->gameObject());
    frames(1);
    // Each race decides once: every race gets a context of its own.
    context = test::makeRaceContext();
  }
  // The race as the race manager sets it up: layout, player on start 0, bots on 1..3.
  // `levelIndex` < 0: the tutorial, before it is won.
  void race(const std::string& file, int levelIndex, float skill, std::uint64_t seed, int botCount = 3) {
    reset();
    PlayerPrefs::SetInt(MyPlayerPrefs::selectedLevelId, std::max(levelIndex, 0));
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, levelIndex < 0 ? 0 : 1);
    Random::seed(seed);
    GameObject* root = LevelBuilder::buildFile(file, "Layout");
    built.push_back(root);
    level = root->GetComponent<LevelBehaiour>();
    context->currentLevel = [this] { return level; };
    context->ballScaleOf = AIcontroller::ballScaleOf;
    context->onPlayerWon = [this] {
      playerWon = true;
      for (auto* b : bots) b->stopAi();
    };

    GameObject* cv = GameObject::create("Canvas");
    cv->AddComponent<Canvas>();
    built.push_back(cv);
    GameObject* area = GameObject::create("Joystick", cv->transform());
    area->AddComponent<RectTransform>()->stretch();
    auto* stick = area->AddComponent<Joystick>();

    GameObject* p = GameObject::create("Player");
    p->tag = "Player";
    built.push_back(p);
    p->transform()->setPosition(level->startPoint->startPositions[0]->position());
    p->AddComponent<CharacterController>();
    p->AddComponent<Animator>()->controller = AnimatorController::racer();
    auto* trail = p->AddComponent<SnowTrail>();
    GameObject* scaler = GameObject::create("BallScaler", p->transform());
    scaler->transform()->localPosition = {0, 0.45f, 0.9f};
    scaler->transform()->localScale = {};
    GameObject* roll = GameObject::create("Ball", scaler->transform());
    player = p->AddComponent<PLayerController>();
    player->joystick = stick;
    player->trailRenderer = trail;
    player->ballScaler = scaler->transform();
    player->toRotateBall = roll->transform();
    player->shield = GameObject::create("Shield", p->transform());
    for (auto& t : level->tilesManager) player->mytargetparents.push_back(t->gameObject());
    pilot = p->AddComponent<Autopilot>();
    if (skill >= 0.0f) pilot->skill = skill;

    const int lanes[3] = {0, 2, 3};
    for (int i = 0; i < botCount; ++i) {
      GameObject* b = buildBot(i);
      built.push_back(b);
      b->transform()->setPosition(level->startPoint->startPositions[size_t(i + 1)]->position());
      auto* ai = b->GetComponent<AIcontroller>();
      ai->assignedStairIndex = lanes[i];
      ai->assignStair = level->eliminaters[0]->Stairs_[size_t(lanes[i])];
      ai->setMyTargetTiles();
      bots.push_back(ai);
    }
    frames(1);
    for (auto* b : bots) b->startAi();
  }
  // Runs until someone finishes or `limit` seconds pass; true when the player won.
  bool run(float limit) {
    Collider* fin = level->transform()->Find("Finish/FinishTrigger")->gameObject()->GetComponent<Collider>();
    int n = 0;
    while (fin->enabled() && n < int(limit * 60.0f)) {
      Vector3 before = player->transform()->position();
      bool wasDead = player->isDead, inv = player->invincible;
      frames(1);
      ++n;
    }
    finishedAt = n / 60.0f;
    return playerWon;
  }
};

// The tutorial is the player's first race and nothing else opens before it is won: the autopilot
// plays it with care and wins it whatever the draw.
TEST_F(AutopilotRace, TheTutorialIsWon) {
  const std::string tutorial = LevelsNumberManager::shipped().tutorialFile;
  for (std::uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    SCOPED_TRACE(seed);
    race(tutorial, -1, kDefaultSkill, seed);
    EXPECT_TRUE(run(40.0f)) << "lost after " << finishedAt << " s";
  }
}

// Against the bots a casual player wins most main levels, not all: a real race.
TEST_F(AutopilotRace, ACasualPlayerWinsMostMainLevelsButNotAll) {
  const LevelsNumberManager& cat = LevelsNumberManager::shipped();
  int wins = 0, races = 0;
  for (int i = 0; i < cat.sceneCount(); ++i)
    for (std::uint64_t seed : {3, 4}) {
      race(cat.levelFiles[size_t(i)], i, kDefaultSkill, seed);
      wins += run(cat.levelsTime[size_t(i)]) ? 1 : 0;
      ++races;
    }
  EXPECT_GE(wins * 10, races * 6) << wins << " of " << races;
  EXPECT_LT(wins, races);
}

// A bigger ball standing on the sweep is steered round; without the look-out the same sweep
// runs into it and the player goes down.
TEST_F(AutopilotRace, KeepsClearOfABiggerBall) {
  for (bool lookOut : {false, true}) {
    SCOPED_TRACE(lookOut ? "looking out" : "not looking");
    race("level_06.json", 5, 1.0f, 5, 1);
    pilot->avoidRadius = lookOut ? 2.6f : 0.0f;
    AIcontroller* big = bots[0];
    big->stopAi();
    big->collection = false;
    big->moveToBall = big->currentBallScale = 2.5f;
    big->ballScaler->localScale = {2.5f, 2.5f, 2.5f};
    // On the first row of the sweep, between its ends.
    Vector3 first = level->tilesManager[0]->tiles[0]->position();
    big->transform()->setPosition({0.4f, first.y + 0.03f, first.z - 0.1f});
    bool knocked = false;
    for (int f = 0; f < 10 * 60 && !knocked; ++f) {
      frames(1);
      knocked = player->isDead;
    }
    EXPECT_EQ(knocked, !lookOut);
    EXPECT_FALSE(big->isDead);
  }
}

}  // namespace
