#include "race/ai_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/game_play_manager.h"
#include "platform/analytics.h"
#include "platform/animation.h"
#include "platform/follow_camera.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "race/cameramovement.h"
#include "race/eliminater.h"
#include "race/player_controller.h"
#include "race/quarn_manager.h"
#include "race/race_context_fixture.h"
#include "scenes/bot_factory.h"
#include "scenes/level_builder.h"
#include "state/level_behaiour.h"
#include "state/levels_number_manager.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

// The bots' lanes at every gate, by bot.
constexpr int kLanes[3] = {0, 2, 3};

struct BotRace : ::testing::Test {
  Engine e;
  LevelBehaiour* level = nullptr;
  std::vector<AIcontroller*> bots;
  std::vector<GameObject*> built;
  PLayerController* player = nullptr;
  RaceContext* race = nullptr;

  void SetUp() override {
    Log::setQuiet(true);
    RenderWorld::install();
    e.createScene("T");
    freshRace();
    RaceRequest::clear();
    Analytics::setDataDir("");
    Analytics::clear();
    PlayerPrefs::deleteAll();
    PlayerPrefs::SetInt(MyPlayerPrefs::selectedLevelId, 5);
  }
  void TearDown() override {
    RaceRequest::clear();
    PlayerPrefs::deleteAll();
    Time::timeScale = 1;
    Log::setQuiet(false);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(1 / 60.f);
  }
  void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }
  void reset() {
    for (GameObject* g : built) Destroy(g);
    built.clear();
    bots.clear();
    player = nullptr;
    Destroy(race->gameObject());
    frames(1);
    freshRace();
  }
  // Each race decides once: a case of a table races in a context of its own.
  void freshRace() {
    race = test::makeRaceContext();
    race->ballScaleOf = AIcontroller::ballScaleOf;
    race->start();
  }
  void use(GameObject* root) {
    built.push_back(root);
    level = root->GetComponent<LevelBehaiour>();
    race->currentLevel = [this] { return level; };
  }
  void buildFile(const std::string& file) { use(LevelBuilder::buildFile(file, "Layout")); }
  // The short course: one stage of 8 x 8 tiles ending at a ramp gate (or `gateType`).
  void buildShort(int gateType = 1, RideKind ride = RideKind::None) {
    LevelSetup s = LevelBuilder::fallback();
    s.stages[0].gate.type = gateType;
    s.stages[0].gate.ride.kind = ride;
    s.stages[0].gate.ride.allLanes = true;
    use(LevelBuilder::build(s, "Layout"));
  }
  // Bot i on start point i + 1, given its lane, started in the next frame unless `start` is off.
  AIcontroller* placeBot(int i, bool start = true) {
    GameObject* b = buildBot(i);
    built.push_back(b);
    b->transform()->setPosition(level->startPoint->startPositions[size_t(i + 1)]->position());
    auto* ai = b->GetComponent<AIcontroller>();
    ai->assignedStairIndex = kLanes[i];
    ai->assignStair = level->eliminaters[0]->Stairs_[size_t(kLanes[i])];
    ai->setMyTargetTiles();
    bots.push_back(ai);
    frames(1);
    if (start) ai->startAi();
    return ai;
  }
  void placeBots() {
    for (int i = 0; i < 3; ++i) placeBot(i, false);
    for (auto* b : bots) b->startAi();
  }
  // The player standing on start point 0, without a joystick.
  PLayerController* placePlayer() {
    GameObject* p = GameObject::create("Player");
    p->tag = "Player";
    built.push_back(p);
    p->transform()->setPosition(level->startPoint->startPositions[0]->position());
    p->AddComponent<CharacterController>();
    p->AddComponent<Animator>()->controller = AnimatorController::racer();
    auto* trail = p->AddComponent<SnowTrail>();
    trail->emitting = false;
    GameObject* scaler = GameObject::create("BallScaler", p->transform());
    GameObject* roll = GameObject::create("Ball", scaler->transform());
    player = p->AddComponent<PLayerController>();
    player->trailRenderer = trail;
    player->ballScaler = scaler->transform();
    player->toRotateBall = roll->transform();
    player->shield = GameObject::create("Shield", p->transform());
    frames(1);
    return player;
  }
  Stairs* lane(int gate, int i) { return level->eliminaters[size_t(gate)]->Stairs_[size_t(i)].get(); }
  Collider* finishTrigger() { return level->transform()->Find("Finish/FinishTrigger")->gameObject()->GetComponent<Collider>(); }
  static void setBall(AIcontroller* b, float s) {
    b->moveToBall = b->currentBallScale = s;
    b->ballScaler->localScale = {s, s, s};
  }
  // A seed whose next draw of R (0..9) gives `r`.
  static std::uint64_t seedForR(int r) {
    for (std::uint64_t s = 1;; ++s) {
      Random::seed(s);
      if (Random::range(0, 10) == r) return s;
    }
  }
};

// While the rides hand a racer straight back instead of carrying it, a bot handed back stands at
// the ride's stop beside its full ramp with no way over the gap. Whether they do is seen by
// delivering one bot to a lift.
bool ridesHandBackAtOnce(BotRace& t) {
  t.buildShort(1, RideKind::Lift);
  AIcontroller* b = t.placeBot(0);
  b->collection = false;
  b->isLift = true;
  b->transform()->setPosition(t.lane(0, 0)->liftManager->playerStopPos->position());
  t.frames(2);
  const bool atOnce = b->stage == 1;
  t.reset();
  return atOnce;
}

// With the player standing still, a bot reaches the finish within the level's time on every main
// level and every Hurdles layout.
TEST_F(BotRace, ABotWinsEveryLevelWithinItsTimeWhileThePlayerStands) {
  const bool walkOverRides = ridesHandBackAtOnce(*this);
  const LevelsNumberManager& cat = LevelsNumberManager::shipped();
  struct Case {
    std::string file;
    float limit;
  };
  std::vector<Case> cases;
  for (int i = 0; i < cat.sceneCount(); ++i) cases.push_back({cat.levelFiles[size_t(i)], cat.levelsTime[size_t(i)]});
  // Hurdles mode opens once the first main level is won, so its shortest time is twice the
  // second level's.
  for (const std::string& f : cat.hurdlesFiles) cases.push_back({f, 2.0f * cat.levelsTime[size_t(cat.levels[1])]});
  ASSERT_FALSE(cases.empty());
  Random::seed(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    reset();
    buildFile(c.file);
    if (walkOverRides)
      for (auto& gate : level->eliminaters)
        for (int l : kLanes) gate->Stairs_[size_t(l)]->rideKind = RideKind::None;
    placePlayer();
    placeBots();
    Analytics::clear();
    Collider* fin = finishTrigger();
    int n = 0;
    while (fin->enabled() && n < int(c.limit * 60.0f)) {
      frames(1);
      ++n;
    }
    EXPECT_FALSE(fin->enabled()) << "no bot finished in " << c.limit << " s";
    EXPECT_FALSE(player->isDead && player->stage > 0);
    EXPECT_EQ(race->phase(), RacePhase::Lost);
    EXPECT_TRUE(race->winner && race->winner->CompareTag("Bot"));
  }
}

TEST_F(BotRace, TripsAskForFiveToFourteenTiles) {
  buildShort();
  AIcontroller* b = placeBot(0, false);
  bool saw5 = false, saw14 = false;
  for (int i = 0; i < 300; ++i) {
    b->stepsOverFiller();
    b->backDownTarget = b->transform();
    b->move = true;
    frames(1);
    ASSERT_FALSE(b->backdown);
    ASSERT_GE(b->carethismany, 5);
    ASSERT_LE(b->carethismany, 14);
    saw5 |= b->carethismany == 5;
    saw14 |= b->carethismany == 14;
  }
  EXPECT_TRUE(saw5 && saw14);
}

// GoToTile takes the first tile in list order farther away than R; with R = 9 and every tile
// within 9 the target stays, and the bot, standing in it, counts it once on the next step
// instead of waiting for ever for a trigger it is already inside.
TEST_F(BotRace, GoToTileTakesTheFirstTileFartherThanRAndOnlyTheTargetCounts) {
  buildShort();
  AIcontroller* b = placeBot(0, false);
  auto& tiles = level->tilesManager[0]->tiles;
  Transform* here = tiles[0].get();
  Transform* near = tiles[1].get();  // 0.8 away
  Transform* far = tiles.back().get();  // about 7.9 away on the far corner
  b->transform()->setPosition(here->position());
  b->TargetTile = here;

  b->MyTargets = {near, far};
  Random::seed(seedForR(9));
  b->GoToTile();
  EXPECT_EQ(b->TargetTile.get(), here);

  Random::seed(seedForR(0));
  b->GoToTile();
  EXPECT_EQ(b->TargetTile.get(), near);
  Random::seed(seedForR(1));
  b->GoToTile();
  EXPECT_EQ(b->TargetTile.get(), far);

  // Standing on a kept target: one count on the next step, none after.
  b->MyTargets = {near};
  b->TargetTile = here;
  b->havethismany = 0;
  b->carethismany = 14;
  Random::seed(seedForR(9));
  b->GoToTile();
  ASSERT_EQ(b->TargetTile.get(), here);
  frames(3);
  EXPECT_GE(b->havethismany, 1);
  for (int i = 0; i < 60 && b->TargetTile.get() == here; ++i) frames(1);
  EXPECT_EQ(b->TargetTile.get(), near);

  // Touching a tile that is not the target counts nothing; reaching the target counts and
  // takes it off the list.
  b->TargetTile = far;
  b->MyTargets = {near, far};
  b->havethismany = 0;
  b->transform()->setPosition(near->position());
  frames(3);
  EXPECT_EQ(b->havethismany, 0);
  EXPECT_EQ(b->MyTargets.size(), 2u);
  Random::seed(seedForR(0));
  b->transform()->setPosition(far->position());
  frames(3);
  EXPECT_EQ(b->havethismany, 1);
  ASSERT_EQ(b->MyTargets.size(), 1u);
  EXPECT_EQ(b->MyTargets[0].get(), near);
}

// Bumps between racers: the smaller (or equal) ball falls on the bot's side, a heavier bag
// fells a bot, and a bot building, crossing, backing down, empty or shielded cannot be felled.
TEST_F(BotRace, BumpsFellTheSmallerBallAndSpareTheUntouchable) {
  enum Phase { kCollect, kPlaceSnow, kMovetoplace, kBackdown, kShielded };
  struct Case {
    const char* name;
    bool vsPlayer;
    float mine, theirs;
    int theirBag;
    Phase phase;
    bool iFall, theyFall;
  };
  const Case cases[] = {
      {"equal balls with the player: only the bot", true, 1.0f, 1.0f, 0, kCollect, true, false},
      {"bigger bot fells the player", true, 1.5f, 1.0f, 0, kCollect, false, true},
      {"smaller bot falls to the player", true, 0.5f, 1.0f, 0, kCollect, true, false},
      {"equal bots: both", false, 1.0f, 1.0f, 0, kCollect, true, true},
      {"smaller bot only", false, 0.5f, 1.0f, 0, kCollect, true, false},
      {"a heavier bag fells the bigger ball", false, 1.5f, 1.0f, 2, kCollect, true, true},
      {"building", true, 0.5f, 1.0f, 0, kPlaceSnow, false, false},
      {"crossing", true, 0.5f, 1.0f, 0, kMovetoplace, false, false},
      {"backing down", true, 0.5f, 1.0f, 0, kBackdown, false, false},
      {"no ball", false, 0.0f, 1.0f, 0, kCollect, false, false},
      {"shielded", false, 0.5f, 1.0f, 0, kShielded, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    buildShort();
    AIcontroller* me = placeBot(0, false);
    me->collection = false;
    setBall(me, c.mine);
    me->placeSnow = c.phase == kPlaceSnow;
    me->movetoplace = c.phase == kMovetoplace;
    me->backdown = c.phase == kBackdown;
    me->invincible = c.phase == kShielded;
    const Vector3 at = me->transform()->position() + Vector3{0, 0, 3};
    bool theyDown = false;
    if (c.vsPlayer) {
      placePlayer();
      player->trailRenderer->totalLengthDrawn = c.theirs / 5.0f;
      player->updateBallScaler();
      player->transform()->setPosition(at);
      me->transform()->setPosition(at + Vector3{0.5f, 0, 0});
      frames(3);
      theyDown = player->isDead;
    } else {
      AIcontroller* other = placeBot(1, false);
      other->collection = false;
      setBall(other, c.theirs);
      for (int i = 0; i < c.theirBag; ++i) GameObject::create("Load", other->Bag->transform());
      other->transform()->setPosition(at);
      me->transform()->setPosition(at + Vector3{0.5f, 0, 0});
      frames(3);
      theyDown = other->isDead;
    }
    EXPECT_EQ(me->isDead, c.iFall);
    EXPECT_EQ(theyDown, c.theyFall);
  }
}

// A knock-down empties the stock and hides the ball for 1.2 s; up again, the bot is shielded for
// 2.5 s and its ball shrinks from the old size towards the new trail's.
TEST_F(BotRace, KnockDownEmptiesTheStockThenShieldsTheBotForTwoAndAHalfSeconds) {
  buildShort();
  AIcontroller* b = placeBot(0, false);
  b->trailRenderer->emitting = false;
  b->trailRenderer->totalLengthDrawn = 0.4f;
  b->collection = false;
  setBall(b, 2.0f);
  b->move = true;
  b->Death();
  frames(1);
  EXPECT_TRUE(b->isDead);
  EXPECT_FALSE(b->move);
  EXPECT_EQ(b->trailRenderer->totalLengthDrawn, 0.0f);
  EXPECT_EQ(b->ballScaler->localScale, Vector3{});
  EXPECT_TRUE(b->bodyCollider->isTrigger);
  EXPECT_EQ(b->animator->poseName(), "KnockedDown");

  seconds(1.25f);
  EXPECT_FALSE(b->isDead);
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(b->invincible);
  EXPECT_TRUE(b->shield->activeSelf());
  EXPECT_GT(b->currentBallScale, 1.0f);
  EXPECT_LT(b->currentBallScale, 2.0f);
  const float shrinking = b->currentBallScale;

  seconds(2.3f);
  EXPECT_TRUE(b->invincible);
  EXPECT_LT(b->currentBallScale, shrinking);
  seconds(0.3f);
  EXPECT_FALSE(b->invincible);
  EXPECT_FALSE(b->shield->activeSelf());
  EXPECT_FALSE(b->bodyCollider->isTrigger);
}

// A bot spends 0.1 per physics step into its ramp: enough snow fills it and the bot crosses,
// too little sends it back down to collect, and none at all (knocked down on the way) too.
TEST_F(BotRace, RampSpendingFillsOrSendsTheBotBackDown) {
  struct Case {
    float stock;
    float fill;      // the ramp's fill afterwards
    bool crossed;    // passed the gate
    float leftOver;  // stock afterwards
  };
  for (Case c : {Case{1.25f, 1.0f, true, 0.25f}, Case{0.35f, 0.4f, false, 0.0f}, Case{0.0f, 0.0f, false, 0.0f}}) {
    SCOPED_TRACE("stock " + std::to_string(c.stock));
    reset();
    buildShort();
    // The finish starts right behind this one ramp; this race is about the ramp alone.
    finishTrigger()->setEnabled(false);
    AIcontroller* b = placeBot(0, false);
    b->trailRenderer->emitting = false;
    b->trailRenderer->totalLengthDrawn = c.stock;
    b->transform()->setPosition(lane(0, 0)->fillerScalerParent->position() - Vector3{0, 0, 0.8f});
    b->ChooseBCase();
    b->startAi();
    bool backedDown = false;
    for (int i = 0; i < 8 * 60 && b->stage == 0 && !backedDown; ++i) {
      frames(1);
      backedDown = b->backdown;
    }
    EXPECT_NEAR(lane(0, 0)->fillerScalerParent->localScale.z, c.fill, 1e-4f);
    EXPECT_EQ(b->stage == 1, c.crossed);
    EXPECT_EQ(backedDown, !c.crossed);
    EXPECT_NEAR(b->trailRenderer->totalLengthDrawn, c.leftOver, 1e-4f);
    EXPECT_EQ(lane(0, 0)->FillerCollider->enabled(), !c.crossed);
    if (backedDown) {
      for (int i = 0; i < 4 * 60 && b->backdown; ++i) frames(1);
      EXPECT_TRUE(b->collection);
      EXPECT_FALSE(b->backdown);
      EXPECT_EQ(b->havethismany, 0);
    }
  }
}

// A full ramp that ends in a lift: the bot glides to the lift's stop, hands itself over, and once
// delivered walks on to the next stage with its agent back on.
TEST_F(BotRace, AFullRampWithALiftHandsTheBotOverAndTakesItBack) {
  buildShort(1, RideKind::Lift);
  finishTrigger()->setEnabled(false);
  AIcontroller* b = placeBot(0, false);
  b->trailRenderer->emitting = false;
  b->trailRenderer->totalLengthDrawn = 1.5f;
  b->transform()->setPosition(lane(0, 0)->fillerScalerParent->position() - Vector3{0, 0, 0.8f});
  b->ChooseBCase();
  b->startAi();
  bool lifted = false;
  for (int i = 0; i < 20 * 60 && b->stage == 0; ++i) {
    frames(1);
    lifted |= b->isLift;
    if (b->isLift) EXPECT_FALSE(b->agent->enabled());
  }
  EXPECT_TRUE(lifted);
  EXPECT_EQ(b->stage, 1);
  EXPECT_GE(lane(0, 0)->fillerScalerParent->localScale.z, 1.0f);
  EXPECT_FALSE(b->isLift || b->movetoplace || b->placeSnow);
  EXPECT_TRUE(b->agent->enabled());
  EXPECT_EQ(level->eliminaters[0]->colorgivento.back().get(), b->gameObject());
}

// The first bot into the finish wins the race: timers stopped, camera on it, a dance, then the
// race's lost panel and its freeze; a second bot a moment later changes nothing.
TEST_F(BotRace, OnlyTheFirstBotAtTheFinishEndsTheRace) {
  buildShort();
  std::vector<GameObject*> winners;
  Transform* watched = nullptr;
  bool muted = false;
  int lostPanels = 0;
  race->onBotWon = [&](GameObject* bot) { winners.push_back(bot); };
  race->watchRacer = [&](Transform* t) { watched = t; };
  race->setWalkMuted = [&](bool m) { muted = m; };
  race->onLostPanel = [&] { ++lostPanels; };
  race->start();
  GameObject* timer = GameObject::create("Timer");
  built.push_back(timer);
  auto* q = timer->AddComponent<QuarnManager>();
  q->isTimerRunning = true;

  AIcontroller* first = placeBot(0);
  AIcontroller* second = placeBot(1);
  const Vector3 fin = finishTrigger()->transform()->position() - Vector3{0, 1.0f, 0};
  first->transform()->setPosition(fin);
  frames(2);
  second->transform()->setPosition(fin + Vector3{1.5f, 0, 0});
  frames(2);
  EXPECT_EQ(race->phase(), RacePhase::Lost);
  EXPECT_EQ(winners, std::vector<GameObject*>{first->gameObject()});
  EXPECT_EQ(race->winner.get(), first->gameObject());
  EXPECT_TRUE(first->finished);
  EXPECT_FALSE(second->finished);
  EXPECT_FALSE(finishTrigger()->enabled());
  EXPECT_FALSE(q->isTimerRunning);
  EXPECT_EQ(watched, first->transform());
  EXPECT_TRUE(muted);
  EXPECT_FALSE(first->move);
  EXPECT_TRUE(second->move);
  EXPECT_EQ(first->animator->poseName(), "Dance");

  seconds(4.8f);
  EXPECT_EQ(lostPanels, 0);
  EXPECT_EQ(Time::timeScale, 1.0f);
  seconds(0.3f);
  EXPECT_EQ(lostPanels, 1);
  EXPECT_TRUE(Time::isHeld(Hold::LostPanel));
  EXPECT_EQ(Time::timeScale, 0.0f);
}

// stopAi freezes a bot wherever it is: walking between tiles or gliding up its ramp.
TEST_F(BotRace, StopAiFreezesABotMidWalkAndMidGlide) {
  for (bool gliding : {false, true}) {
    SCOPED_TRACE(gliding ? "gliding" : "walking");
    reset();
    buildShort();
    AIcontroller* b = placeBot(0, false);
    if (gliding) {
      b->trailRenderer->emitting = false;
      b->trailRenderer->totalLengthDrawn = 1.0f;
      b->transform()->setPosition(lane(0, 0)->fillerScalerParent->position() - Vector3{0, 0, 0.8f});
      b->ChooseBCase();
    }
    b->startAi();
    for (int i = 0; i < 6 * 60 && !(gliding ? b->placeSnow && lane(0, 0)->fillerScalerParent->localScale.z > 0.2f : b->collection && b->agent->hasPath()); ++i)
      frames(1);
    frames(10);
    ASSERT_TRUE(gliding ? b->placeSnow : b->collection);
    b->stopAi();
    const Vector3 at = b->transform()->position();
    seconds(1.0f);
    EXPECT_EQ(b->transform()->position(), at);
    EXPECT_EQ(b->animator->poseName(), "Stand");
  }
}

// A bot woken before the race's layout was known takes the stage's tiles once it is; so does one
// that has visited every tile of its stage.
TEST_F(BotRace, ABotWithNoTilesLeftTakesTheStagesTilesAgain) {
  buildShort();
  auto hook = race->currentLevel;
  race->currentLevel = nullptr;
  AIcontroller* b = placeBot(0, false);
  ASSERT_TRUE(b->MyTargets.empty());
  race->currentLevel = hook;
  b->startAi();
  frames(2);
  EXPECT_EQ(b->MyTargets.size(), level->tilesManager[0]->tiles.size());
  ASSERT_TRUE(b->TargetTile);
  const Vector3 from = b->transform()->position();
  frames(30);
  EXPECT_GT(Vector3::Distance(from, b->transform()->position()), 0.5f);

  b->MyTargets.clear();
  frames(1);
  EXPECT_GE(b->MyTargets.size() + 1, level->tilesManager[0]->tiles.size());
}

TEST_F(BotRace, BallScaleOfReadsBotsOnly) {
  buildShort();
  AIcontroller* b = placeBot(0, false);
  setBall(b, 1.25f);
  GameObject* stranger = GameObject::create("Crate");
  built.push_back(stranger);
  stranger->tag = "Bot";
  EXPECT_EQ(AIcontroller::ballScaleOf(b->gameObject()), 1.25f);
  EXPECT_EQ(AIcontroller::ballScaleOf(stranger), -1.0f);
  EXPECT_EQ(AIcontroller::ballScaleOf(nullptr), -1.0f);
  EXPECT_EQ(AIcontroller::ballScaleOf(placePlayer()->gameObject()), -1.0f);
}

}  // namespace

// A bot walking the mesh that gets nowhere (here its agent cannot move at all) is set back on
// its way towards its tile instead of standing for the rest of the race.
TEST_F(BotRace, ABotThatMakesNoHeadwayIsSetBackOnItsWay) {
  buildShort();
  AIcontroller* b = placeBot(0, false);
  b->startAi();
  frames(2);
  ASSERT_TRUE(b->collection);
  b->agent->speed = 0.0f;
  const Vector3 from = b->transform()->position();
  seconds(2.5f);
  EXPECT_LT(Vector3::Distance(b->transform()->position(), from), 0.3f) << "stands while it cannot walk";
  seconds(4.5f);
  EXPECT_GT(Vector3::Distance(b->transform()->position(), from), 0.5f) << "moved on after six seconds";
}
