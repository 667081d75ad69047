/*
 * Opens the race scene in each mode, ends races by calling the race manager directly, and checks
 * the caption, the level scene, the stored progress, the panels and the logged events. What
 * decides an opening is set beforehand, in the preferences and the pending race request. open()
 * then puts a fresh engine in `e`, and the manager it returns lives in that engine, so a reference
 * from an earlier open() must not be used after the next. Wins carry over to the next opening
 * through the preferences.
 */
#include "flow/game_play_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/ui.h"
#include "platform/analytics.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "race/ai_controller.h"
#include "race/cameramovement.h"
#include "race/player_controller.h"
#include "race/quarn_manager.h"
#include "state/levels_number_manager.h"
#include "state/race_request.h"
#include "scenes/build_list.h"
#include "state/level_behaiour.h"
#include "state/my_player_prefs.h"
#include "../platform/temp_prefs_fixture.h"
#include "race_scene.h"

using namespace flurry;

namespace {

struct RaceScene : test::TempPrefsFixture {
  std::unique_ptr<Engine> e;

  // Logged events and the race request live outside the engine, so they are cleared here for a
  // test to start with counts of zero and no requested mode.
  void SetUp() override {
    TempPrefsFixture::SetUp();
    ASSERT_TRUE(PlayerPrefs::open(file));
    Analytics::setDataDir(dir.string());
    Analytics::clear();
    RaceRequest::clear();
  }
  // The engine goes first, while the preferences and the analytics folder are still there for the
  // scene's shutdown. The time scale is global and is put back because a paused or lost race can
  // leave it at 0.
  void TearDown() override {
    e.reset();
    RaceRequest::clear();
    Time::timeScale = 1.0f;
    Analytics::setDataDir("");
    TempPrefsFixture::TearDown();
  }
  // Opens the race scene in a fresh engine and waits for its opening routine to place the player.
  GamePlayManager& open() { return test::openRaceScene(e); }
  // Makes a player who has won the tutorial. `level` counts from 0: returning(2) opens the level
  // captioned "LEVEL 3".
  void returning(int level) {
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
    MyPlayerPrefs::setSelectedLevel(level);
  }
  std::string caption(GamePlayManager& gm) { return gm.levelText ? gm.levelText->text : ""; }
  // The additively loaded level scene.
  std::string levelScene() {
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
      if (Scene* s = SceneManager::GetSceneAt(i); s && s->name() != "GamePlay") return s->name();
    return "";
  }
};

}  // namespace

TEST_F(RaceScene, AWinStoresTheNextLevelAndTheLastLevelWrapsToTheFirst) {
  scenes::registerGameScenes();
  // Three of the registered scenes are not numbered levels. With 13 registered, ten levels remain
  // with indexes 0 to 9; winning index 9, captioned "LEVEL 10", stores 0 again.
  const int levelScenes = SceneManager::sceneCountInBuildSettings() - 3;
  ASSERT_GE(levelScenes, 10);
  struct Case {
    int won, next;
  };
  for (Case c : {Case{0, 1}, Case{4, 5}, Case{levelScenes - 1, 0}}) {
    SCOPED_TRACE(c.won);
    returning(c.won);
    GamePlayManager& gm = open();
    EXPECT_EQ(caption(gm), "LEVEL " + std::to_string(c.won + 1));
    EXPECT_EQ(levelScene(), "Level " + std::to_string(c.won + 1));
    gm.startGameplay();
    gm.levelComplete();
    EXPECT_TRUE(gm.levelCompleted);
    EXPECT_EQ(MyPlayerPrefs::getSelectedLevel(), c.next);
    EXPECT_EQ(MyPlayerPrefs::getOwnLevel(c.next), 1);
  }
}

// The stored level stays 0 while the Tutorial flag turns to 1, and index 0 then means "Level 1".
// Were the win to move the level on as well, the next opening would skip level 1.
TEST_F(RaceScene, TheTutorialWinKeepsLevelZeroAndTheNextOpeningIsLevelOne) {
  GamePlayManager& gm = open();
  EXPECT_EQ(caption(gm), "TUTORIAL");
  EXPECT_EQ(levelScene(), "Tutorial");
  gm.startGameplay();
  gm.levelComplete();
  EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Tutorial, 0), 1);
  EXPECT_EQ(MyPlayerPrefs::getSelectedLevel(), 0);
  ASSERT_TRUE(ui::instance);
  EXPECT_TRUE(ui::instance->isTutorial);

  GamePlayManager& next = open();
  EXPECT_EQ(caption(next), "LEVEL 1");
  EXPECT_EQ(levelScene(), "Level 1");
  EXPECT_FALSE(next.raceStarted) << "a main level waits for its start button";
}

TEST_F(RaceScene, BossWinsCycleTheBossCounterThroughSixLayouts) {
  returning(0);
  RaceRequest::open({RaceMode::Boss});
  GamePlayManager& gm = open();
  EXPECT_EQ(caption(gm), "BOSS FIGHT");
  EXPECT_TRUE(gm.raceStarted) << "a requested race skips the menu";
  EXPECT_FALSE(ModeFlags::isBossMode()) << "and clears its request";
  std::vector<int> seen;
  // Fresh preferences start the counter at 0 and each win moves it on by one, wrapping after 5;
  // the seventh call shows that the round starts over.
  for (int i = 0; i < 7; ++i) {
    gm.levelCompleteDefeat();
    seen.push_back(MyPlayerPrefs::getSelectedLeveldefeat());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
}

// The first races' hints: on in the tutorial and level 1, put away for good by level 1's win.
TEST_F(RaceScene, TheFirstRacesHintsGoForGoodOnceTheFirstLevelIsWon) {
  // Starts the race only if it is still waiting, then gives the hints 0.2 seconds to come up. A
  // missing SteerHint counts as off, the same as a hidden one.
  auto hintsOn = [&](GamePlayManager& gm) {
    if (!gm.raceStarted) gm.startGameplay();
    e->runFor(0.2);
    GameObject* steer = GameObject::Find("SteerHint");
    return steer && steer->activeSelf();
  };
  EXPECT_TRUE(hintsOn(open())) << "the tutorial";
  // This opening is still the tutorial, since the one above was not won; winning it makes the next
  // opening level 1.
  open().levelComplete();
  EXPECT_TRUE(hintsOn(open())) << "level 1, not won yet";
  GamePlayManager& first = open();
  first.startGameplay();
  first.levelComplete();
  EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::OnboardingDone, 0), 1);
  // The win moved the stored level to 1, so index 0 is selected again; otherwise this would check
  // level 2.
  returning(0);
  EXPECT_FALSE(hintsOn(open())) << "level 1 again after its win";
}

// A Boss race opens with its title and ends on its own panels; a loss is logged as a Boss
// failure and stops the clock, so nothing times out behind the panel.
TEST_F(RaceScene, TheBossRaceReadsAsOneFromItsTitleToItsOwnPanels) {
  returning(2);
  RaceRequest::open({RaceMode::Boss});
  GamePlayManager& gm = open();
  ASSERT_TRUE(gm.bossTitle);
  EXPECT_TRUE(gm.bossTitle->activeSelf()) << "BOSS RACE shows as the race opens";
  e->runFor(4.0);
  EXPECT_FALSE(gm.bossTitle->activeSelf()) << "and goes by itself";
  ASSERT_TRUE(QuarnManager::instance);
  EXPECT_TRUE(QuarnManager::instance->isTimerRunning);

  ASSERT_FALSE(gm.animals.empty());
  ASSERT_TRUE(gm.race->animalFinished(gm.animals[0].get()));
  EXPECT_EQ(Analytics::count("Boss_Mode_Level_Failed"), 1);
  // Main level events carry the stored index, here 2, not the captioned number 3.
  EXPECT_EQ(Analytics::count("Normal_Mode_Level2_Failed"), 0) << "a Boss loss is no main level's";
  EXPECT_FALSE(QuarnManager::instance->isTimerRunning) << "a decided race stops its clock";
  // A clock still running would lose about 3 seconds by the second reading.
  const float left = QuarnManager::instance->RemainingTime;
  e->runFor(3.0);
  EXPECT_EQ(QuarnManager::instance->RemainingTime, left);
  ASSERT_TRUE(cameramovement::Instance);
  EXPECT_TRUE(cameramovement::Instance->gamelostdefeat->activeSelf());
  EXPECT_FALSE(cameramovement::Instance->gamelost->activeSelf());

  // A won Boss race shows "BOSS DEFEATED!", not the main level's panel.
  RaceRequest::open({RaceMode::Boss});
  GamePlayManager& again = open();
  again.startRoutine(again.Victory());
  e->runFor(1.5);
  ASSERT_TRUE(cameramovement::Instance);
  EXPECT_TRUE(cameramovement::Instance->wondefeat->activeSelf());
  EXPECT_FALSE(cameramovement::Instance->won->activeSelf());
  Text* title = nullptr;
  for (Text* t : cameramovement::Instance->wondefeat->GetComponentsInChildren<Text>())
    if (t->gameObject()->name == "Title") title = t;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "BOSS DEFEATED!");
}

// Index 6 opens "LEVEL 7", and the win takes the stored 2 to 3; counting on from the chosen level
// would have given 7.
TEST_F(RaceScene, AChosenTestLevelSkipsTheMenuAndItsWinAdvancesTheStoredLevel) {
  returning(2);
  RaceRequest::open({RaceMode::Test, 6});
  GamePlayManager& gm = open();
  EXPECT_EQ(caption(gm), "LEVEL 7");
  EXPECT_EQ(levelScene(), "Level 7");
  EXPECT_TRUE(gm.raceStarted);
  EXPECT_FALSE(ModeFlags::istestLevel());
  gm.levelComplete();
  EXPECT_EQ(MyPlayerPrefs::getSelectedLevel(), 3) << "from the stored level, not the chosen one";
}

TEST_F(RaceScene, ACatalogueEntryPastTheLevelScenesOpensTheFirstLevel) {
  returning(57);
  const int errors = Log::errorCount();
  GamePlayManager& gm = open();
  EXPECT_EQ(levelScene(), "Level 1");
  EXPECT_TRUE(gm.currentLevel);
  EXPECT_EQ(Log::errorCount(), errors + 1);
  EXPECT_NE(Log::last(LogLevel::Error).find("level 57"), std::string::npos) << Log::last(LogLevel::Error);
  EXPECT_EQ(caption(gm), "LEVEL 1");
  // The fallback is stored too, so play goes on from index 0 and not from 57.
  EXPECT_EQ(MyPlayerPrefs::getSelectedLevel(), 0);
}

TEST_F(RaceScene, TheCompletionEventNamesTheModeTheRaceWasOpenedIn) {
  struct Case {
    const char* mode;
    std::string event;
  };
  for (const Case& c : {Case{"main", "Normal_Mode_Level3_Complete"}, Case{"boss", "Boss_Mode_Level_Complete"},
                        Case{"hurdles", "Hurdles_Mode_Level_2_Complete"}}) {
    SCOPED_TRACE(c.mode);
    // Both levels are set anew each round, so the numbers in the expected event names hold
    // whatever the round before stored.
    returning(3);
    MyPlayerPrefs::setHurdlesLevel(2);
    RaceRequest::clear();
    if (std::string(c.mode) == "boss") RaceRequest::open({RaceMode::Boss});
    if (std::string(c.mode) == "hurdles") RaceRequest::open({RaceMode::Hurdles});
    GamePlayManager& gm = open();
    if (!gm.raceStarted) gm.startGameplay();
    const int coins = MyPlayerPrefs::getCoins();
    gm.startRoutine(gm.Victory());
    e->runFor(1.5);
    EXPECT_TRUE(gm.victoryDone);
    EXPECT_EQ(Analytics::count(c.event), 1);
    EXPECT_EQ(MyPlayerPrefs::getCoins(), coins + 1000);
  }
  // The log is not cleared between the rounds, so these counts cover all three openings: a Boss or
  // Hurdles race that also logged the main start would push that count above 1.
  EXPECT_EQ(Analytics::count("Boss_Mode_Level_Start"), 1);
  EXPECT_EQ(Analytics::count("Normal_Mode_Level3_Start"), 1) << "only the main race logs the main start";
  EXPECT_EQ(Analytics::count("Hurdles_Mode_Level_2_Start"), 1);
}

TEST_F(RaceScene, PauseFreezesTheRaceAndTheSwitchesToggleTheirOwnLooks) {
  returning(0);
  GamePlayManager& gm = open();
  gm.startGameplay();
  gm.pause();
  EXPECT_TRUE(GamePlayManager::isPaused());
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_TRUE(gm.pausePanel->activeSelf());
  gm.Resume();
  EXPECT_FALSE(GamePlayManager::isPaused());
  EXPECT_FALSE(gm.pausePanel->activeSelf());
  // Pausing showed the interstitial's curtain, a freeze of its own for its second of real time.
  e->runFor(1.2);
  EXPECT_EQ(Time::timeScale, 1.0f);

  // The looks with both switches on. One call turns a switch off, and the second must bring back
  // exactly this colour.
  const Color music = gm.musicImage->color, vib = gm.vibImage->color;
  gm.Music_ON();
  EXPECT_FALSE(gm.music_on);
  EXPECT_EQ(gm.vibImage->color, vib) << "the switches are independent";
  gm.Music_ON();
  EXPECT_EQ(gm.musicImage->color, music);
  gm.Vib_ON();
  gm.Vib_ON();
  EXPECT_TRUE(gm.vib_on);
  EXPECT_EQ(gm.vibImage->color, vib);
}

TEST_F(RaceScene, TheRosterPutsTheSelectedCharacterOnStartZeroOnLaneOne) {
  returning(0);
  MyPlayerPrefs::setSelectedPlayer(3);
  GamePlayManager& gm = open();
  ASSERT_GE(gm.player.size(), 6u);
  EXPECT_EQ(gm.currentPlayer, 3);
  int shown = 0;
  for (auto& p : gm.player) shown += p->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  PLayerController* pc = gm.playerController[3].get();
  EXPECT_EQ(pc->assignedStairIndex, 1);
  // The lane number and the stair reference must agree: lane 1 takes Stairs_[1] of the level's
  // first eliminater.
  EXPECT_EQ(pc->assignStair.get(), gm.currentLevel->eliminaters[0]->Stairs_[1].get());
  Vector3 start = gm.currentLevel->startPoint->startPositions[0]->position();
  EXPECT_LT(Vector3::Distance(gm.player[3]->transform()->position(), start), 0.3f);
  // Swapping the character has to move the camera too, or it would go on following a hidden one.
  gm.updatePlayer(5);
  EXPECT_FALSE(gm.player[3]->activeSelf());
  EXPECT_TRUE(gm.player[5]->activeSelf());
  EXPECT_EQ(gm.playerVCam->follow.get(), gm.player[5]->transform());
}

namespace {

// The race manager's side of a rival's win and of the clock, in a Hurdles race: its clock is
// twice the main level's, the rival's win takes the stick and is logged by mode, and after the
// rival's dance the lost panel freezes the race.
TEST_F(RaceScene, ARivalsWinTakesTheStickLogsTheLossAndFreezesOnTheLostPanel) {
  returning(3);
  MyPlayerPrefs::setHurdlesLevel(2);
  RaceRequest::open({RaceMode::Hurdles});
  GamePlayManager& gm = open();
  ASSERT_TRUE(gm.raceStarted);
  ASSERT_TRUE(QuarnManager::instance);
  // The time comes from the stored main level, 3, and is doubled; the Hurdles level, 2, has no
  // part in it.
  EXPECT_FLOAT_EQ(QuarnManager::instance->timeForThisLevel, 2.0f * LevelsNumberManager::shipped().timeOf(3));
  ASSERT_FALSE(gm.aiController.empty());
  AIcontroller* bot = gm.aiController[0].get();
  // The first finish decides the race: it returns true, and the player's finish after it is
  // refused, so a race cannot be both lost and won.
  ASSERT_TRUE(gm.race->botFinished(bot->gameObject()));
  EXPECT_FALSE(gm.race->playerFinished()) << "the first finish stands";
  EXPECT_FALSE(gm.joystick->gameObject()->activeSelf());
  EXPECT_EQ(Analytics::count("Hurdles_Mode_Level_2_Failed"), 1);
  EXPECT_EQ(Analytics::count("Normal_Mode_Level3_Failed"), 0) << "a Hurdles loss is not a main level's";
  bot->startRoutine(bot->Faileddialog());
  e->runFor(5.2);
  ASSERT_TRUE(cameramovement::Instance);
  EXPECT_TRUE(cameramovement::Instance->gamelost->activeSelf());
  // Set by a loss as well, so it means that the race is over and not that it was won.
  EXPECT_TRUE(gm.levelCompleted);
  EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
}

}  // namespace
