// The level picker on the real race menu, with ads off (no ad service: rewards are granted at once).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/game_play_manager.h"
#include "items/level_button.h"
#include "platform/analytics.h"
#include "platform/button.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "race/race_context.h"
#include "state/level_behaiour.h"
#include "state/my_player_prefs.h"
#include "state/race_request.h"
#include "../flow/race_scene.h"
#include "../platform/temp_prefs_fixture.h"

using namespace flurry;

namespace {

struct LevelPicker : test::TempPrefsFixture {
  std::unique_ptr<Engine> e;
  void SetUp() override {
    TempPrefsFixture::SetUp();
    ASSERT_TRUE(PlayerPrefs::open(file));
    Analytics::setDataDir(dir.string());
    RaceRequest::clear();
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
  }
  void TearDown() override {
    e.reset();
    RaceRequest::clear();
    Analytics::setDataDir("");
    TempPrefsFixture::TearDown();
  }
  // Opens the race scene on stored level `level` with the seed `seed`, then the picker.
  GamePlayManager& openPicker(int level, std::uint64_t seed = 5) {
    MyPlayerPrefs::setSelectedLevel(level);
    Random::seed(seed);
    GamePlayManager& gm = test::openRaceScene(e);
    // An offer or an announcement may greet the opening race scene first: a player closes it.
    for (const char* close : {"CloseBonusButton", "CloseRewardedButton", "CloseHurdlesUnlockedButton", "CloseShopButton"})
      if (GameObject* g = GameObject::Find(close)) g->GetComponent<Button>()->click();
    frames(2);
    GameObject* open = GameObject::Find("LevelsButton");
    EXPECT_NE(open, nullptr);
    if (open) open->GetComponent<Button>()->click();
    e->frame(1.0f / 60.0f);
    return gm;
  }
  static LevelButton* button(int n) {
    GameObject* g = GameObject::Find("LevelButton" + std::to_string(n));
    return g ? g->GetComponent<LevelButton>() : nullptr;
  }
  // Which of levels 1..10 carry the video badge.
  static std::string badges() {
    std::string out;
    for (int n = 1; n <= 10; ++n) out += button(n) && button(n)->rewarded->activeSelf() ? 'v' : '.';
    return out;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e->frame(1.0f / 60.0f);
  }
};

}  // namespace

TEST_F(LevelPicker, WonLevelsAreTickedTheCurrentOnePlaysAndAboutHalfTheRestOfferAVideo) {
  GamePlayManager& gm = openPicker(0);
  ASSERT_NE(button(1), nullptr);
  EXPECT_EQ(button(1)->levelNumber->text, "1");
  EXPECT_TRUE(button(1)->playing);
  EXPECT_TRUE(button(1)->highlighter->activeSelf());
  EXPECT_NE(button(10), nullptr);
  EXPECT_EQ(button(11), nullptr);
  const std::string first = badges();
  EXPECT_EQ(first[0], '.') << "the current level has no badge";
  const auto offered = std::count(first.begin(), first.end(), 'v');
  EXPECT_GE(offered, 1);
  EXPECT_LE(offered, 8) << first;
  // A locked level without the badge ignores clicks.
  for (int n = 2; n <= 10; ++n)
    if (!button(n)->rewarded->activeSelf()) {
      button(n)->button->click();
      break;
    }
  frames(5);
  EXPECT_FALSE(RaceRequest::pending().has_value());
  EXPECT_FALSE(gm.raceStarted);
  // The current level starts the race.
  button(1)->button->click();
  EXPECT_TRUE(gm.raceStarted);
}

TEST_F(LevelPicker, TheBadgesAreDrawnFromTheRunsSeed) {
  openPicker(2, 11);
  const std::string a = badges();
  EXPECT_EQ(a.substr(0, 3), "...") << "won and current levels carry none";
  EXPECT_TRUE(button(1)->tick->activeSelf());
  EXPECT_TRUE(button(2)->tick->activeSelf());
  EXPECT_FALSE(button(3)->tick->activeSelf());
  openPicker(2, 11);
  EXPECT_EQ(badges(), a);
  std::string other;
  for (std::uint64_t seed = 12; seed < 20 && (other.empty() || other == a); ++seed) {
    openPicker(2, seed);
    other = badges();
  }
  EXPECT_NE(other, a) << "another seed, other badges";
}

// A badged level plays at once as a test level and leaves the stored level alone; winning it
// advances the stored level by one, as any win does. A ticked level does nothing.
TEST_F(LevelPicker, ABadgedLevelPlaysOnceAsATestLevel) {
  openPicker(2);
  button(1)->button->click();
  frames(3);
  EXPECT_FALSE(RaceRequest::pending().has_value()) << "a won level does nothing";
  int badged = -1;
  for (int n = 4; n <= 10 && badged < 0; ++n)
    if (button(n)->rewarded->activeSelf()) badged = n;
  ASSERT_GT(badged, 0) << badges();
  button(badged)->button->click();
  for (int i = 0; i < 600 && !(GamePlayManager::instance && GamePlayManager::instance->raceStarted); ++i) frames(1);
  GamePlayManager& gm = *GamePlayManager::instance;
  ASSERT_TRUE(gm.raceStarted) << "the test level skips the menu";
  EXPECT_EQ(gm.race->mode, RaceMode::Test);
  EXPECT_EQ(gm.levelText->text, "LEVEL " + std::to_string(badged));
  EXPECT_EQ(MyPlayerPrefs::getSelectedLevel(), 2);
  gm.race->playerFinished();
  EXPECT_EQ(MyPlayerPrefs::getSelectedLevel(), 3);
}
