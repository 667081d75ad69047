/*
 * Checks how a race context settles a race: which finish, clock or pause report decides the phase,
 * which callback the owner hears, and which holds keep time frozen. The fixture wires the owner's
 * callbacks to a list of strings, so a test can compare both the outcome and how often it was
 * announced. Tests then call the context's report methods directly, with no racers or clock behind
 * them. The context must be started before reports count as a race in progress, and time holds are
 * shared through Time, so they can outlast a single report.
 */
#include "race/race_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/time.h"
#include "race/race_context_fixture.h"

using namespace flurry;

namespace {

struct Race : ::testing::Test {
  Engine e;
  RaceContext* race = nullptr;
  std::vector<std::string> reactions;  // what the owner was told to do, in order
  GameObject* bot = nullptr;
  GameObject* player = nullptr;

  void SetUp() override {
    Log::setQuiet(true);
    e.createScene("T");
    bot = GameObject::create("Bot");
    player = GameObject::create("Player");
    fresh();
  }
  void TearDown() override { Log::setQuiet(false); }
  // Replaces the context with a started one and an empty reaction list. Destroying takes effect
  // over a frame, so one is run before the new context is made and becomes the current one.
  void fresh() {
    if (race) Destroy(race->gameObject());
    e.frame(1 / 60.f);
    reactions.clear();
    race = test::makeRaceContext();
    race->playerObject = [this] { return player; };
    race->onPlayerWon = [this] { reactions.push_back("won"); };
    race->onBotWon = [this](GameObject*) { reactions.push_back("lost"); };
    race->onBossPlayerWon = [this] { reactions.push_back("boss won"); };
    race->onAnimalWon = [this](GameObject*) { reactions.push_back("boss lost"); };
    race->start();
  }
};

// Reports that arrive in one step, in the order the engine delivers them: whatever the order,
// the race has exactly one outcome, told to its owner once.
TEST_F(Race, ReportsInOneStepGiveExactlyOneOutcome) {
  enum Report { PlayerIn, BotIn, ClockOut, Pause, AnimalIn, BossPlayerIn };
  struct Case {
    const char* name;
    std::vector<Report> reports;
    RacePhase phase;
    std::vector<std::string> reactions;
    // Whether time is still held after the last report. Pausing holds it even when the race is
    // already decided, but a clock that runs out after a finish adds no hold: {BotIn, ClockOut}
    // ends Lost and unfrozen, while {ClockOut, PlayerIn, BotIn} ends TimedOut, frozen and with no
    // reaction.
    bool frozen;
  };
  const Case cases[] = {
      {"bot finish, then the clock runs out", {BotIn, ClockOut}, RacePhase::Lost, {"lost"}, false},
      {"player finish, then the clock runs out", {PlayerIn, ClockOut}, RacePhase::Won, {"won"}, false},
      {"the clock runs out, then a finish in the frozen step", {ClockOut, PlayerIn, BotIn}, RacePhase::TimedOut, {}, true},
      {"two bots", {BotIn, BotIn}, RacePhase::Lost, {"lost"}, false},
      {"bot before player", {BotIn, PlayerIn}, RacePhase::Lost, {"lost"}, false},
      {"player before bot", {PlayerIn, BotIn}, RacePhase::Won, {"won"}, false},
      {"a finish in the step the pause is pressed", {PlayerIn, Pause}, RacePhase::Won, {"won"}, true},
      {"pause pressed, then a finish in that step", {Pause, BotIn}, RacePhase::Lost, {"lost"}, true},
      {"boss: animal before player", {AnimalIn, BossPlayerIn}, RacePhase::Lost, {"boss lost"}, false},
      {"boss: player before animal", {BossPlayerIn, AnimalIn, ClockOut}, RacePhase::Won, {"boss won"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    for (Report r : c.reports) {
      switch (r) {
        case PlayerIn: race->playerFinished(); break;
        case BotIn: race->botFinished(bot); break;
        case ClockOut: race->clockRanOut(); break;
        case Pause: race->pause(); break;
        case AnimalIn: race->animalFinished(bot); break;
        case BossPlayerIn: race->bossPlayerFinished(); break;
      }
    }
    EXPECT_EQ(race->phase(), c.phase) << racePhaseName(race->phase());
    EXPECT_EQ(reactions, c.reactions);
    EXPECT_EQ(Time::anyHeld(), c.frozen);
    // Cases with a pause or a time-out end with time held, so it is let go before the next case.
    race->releaseHolds();
  }
}

TEST_F(Race, MoreTimeAfterATimeOutPutsTheRaceBackOnAndItsFinishCounts) {
  ASSERT_TRUE(race->clockRanOut());
  EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
  // A finish is refused while the race is timed out; the same call succeeds below once the clock
  // has restarted.
  EXPECT_FALSE(race->playerFinished());
  race->clockRestarted();
  EXPECT_EQ(race->phase(), RacePhase::Racing);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  EXPECT_TRUE(race->playerFinished());
  EXPECT_EQ(race->winner.get(), player);
  EXPECT_EQ(reactions, std::vector<std::string>{"won"});
}

// The lost panel freezes the race; a pause on top of it and a resume leave it frozen; leaving
// the race (or the scene closing) lets every freeze of the race go.
TEST_F(Race, TheRacesFreezesStackAndGoWithIt) {
  race->botFinished(bot);
  race->showLostPanel();
  race->pause();
  // Resuming drops only the pause's own hold, so the lost panel's hold keeps the time scale at 0.
  race->resume();
  EXPECT_TRUE(Time::isHeld(Hold::LostPanel));
  EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
  Time::hold(Hold::FullScreenAd);  // not the race's to release
  Destroy(race->gameObject());
  e.frame(1 / 60.f);
  EXPECT_EQ(RaceContext::current(), nullptr);
  EXPECT_FALSE(Time::isHeld(Hold::LostPanel));
  EXPECT_TRUE(Time::isHeld(Hold::FullScreenAd));
  Time::release(Hold::FullScreenAd);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  // The context is already destroyed, so the fixture must not keep pointing at it.
  race = nullptr;
}

TEST_F(Race, TheMenuComesOnlyBeforeTheRace) {
  // The fixture's race is already started, so an unstarted one is needed to see the Opening phase.
  Destroy(race->gameObject());
  e.frame(1 / 60.f);
  race = test::makeRaceContext();
  EXPECT_EQ(race->phase(), RacePhase::Opening);
  race->showMenu();
  EXPECT_EQ(race->phase(), RacePhase::Menu);
  EXPECT_TRUE(race->start());
  race->showMenu();
  EXPECT_EQ(race->phase(), RacePhase::Racing);
}

}  // namespace
