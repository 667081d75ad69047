/*
 * Checks the rules for the beginner hints as plain functions over tables of cases, and the one
 * stored flag that switches them off. The flag is written by recordWin, read back by firstLevelWon
 * and handed to shows by the caller, so the rule itself needs no store.
 */
#include "race/onboarding_hints.h"

#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "state/my_player_prefs.h"
#include "../platform/temp_prefs_fixture.h"

using namespace flurry;

TEST(OnboardingHints, ShowInTheTutorialAndTheFirstLevelUntilItIsWon) {
  struct Case {
    RaceMode mode;
    int level;
    bool won, shows;
  };
  for (const Case& c : {Case{RaceMode::Tutorial, 0, false, true}, Case{RaceMode::Main, 0, false, true},
                        Case{RaceMode::Main, 0, true, false}, Case{RaceMode::Tutorial, 0, true, false},
                        Case{RaceMode::Main, 1, false, false}, Case{RaceMode::Boss, 0, false, false},
                        Case{RaceMode::Hurdles, 0, false, false}, Case{RaceMode::Test, 0, false, false}}) {
    // Packs the case into one number for the failure message: the last digit is the win, the one
    // before it the level.
    SCOPED_TRACE(int(c.mode) * 100 + c.level * 10 + c.won);
    EXPECT_EQ(OnboardingHints::shows(c.mode, c.level, c.won), c.shows);
  }
}

class OnboardingStore : public test::TempPrefsFixture {};

TEST_F(OnboardingStore, TheFirstLevelsWinIsStoredAndTheHintsNeverComeBack) {
  ASSERT_TRUE(PlayerPrefs::open(file));
  // The tutorial's win, a Boss win and another level's win do not put them away.
  OnboardingHints::recordWin(RaceMode::Tutorial, 0);
  OnboardingHints::recordWin(RaceMode::Boss, 0);
  OnboardingHints::recordWin(RaceMode::Main, 3);
  EXPECT_FALSE(OnboardingHints::firstLevelWon());
  OnboardingHints::recordWin(RaceMode::Main, 0);
  EXPECT_TRUE(OnboardingHints::firstLevelWon());
  reopen();
  EXPECT_TRUE(OnboardingHints::firstLevelWon()) << "kept across runs";
  EXPECT_FALSE(OnboardingHints::shows(RaceMode::Main, 0, OnboardingHints::firstLevelWon()));
  EXPECT_EQ(MyPlayerPrefs::storedType(MyPlayerPrefs::OnboardingDone).value(), PrefEntry::Type::Int);
}

TEST(OnboardingHints, MoreSnowOnlyAtAHalfBuiltRampWithNoSnowAndTheMarkShowsWhatItNeeds) {
  struct Case {
    const char* what;
    float stock, fill, away;
    bool hint;
  };
  // Each case that expects no hint changes just one value of the first case, so it fails for that
  // reason alone. The reach passed in is 2.5, so 1.0 is near and 6.0 is not.
  for (const Case& c : {Case{"empty at a half ramp", 0.0f, 0.5f, 1.0f, true}, Case{"still has snow", 0.2f, 0.5f, 1.0f, false},
                        Case{"ramp not begun", 0.0f, 0.0f, 1.0f, false}, Case{"ramp full", 0.0f, 1.0f, 1.0f, false},
                        Case{"far from the ramp", 0.0f, 0.5f, 6.0f, false}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OnboardingHints::needsMoreSnow(c.stock, c.fill, c.away, 2.5f), c.hint);
  }
  // The mark is what the ramp still lacks, 1 minus the fill: 0.3 leaves 0.7, and 1.4 would give
  // -0.4 and is held at 0.
  EXPECT_FLOAT_EQ(OnboardingHints::enoughMark(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(OnboardingHints::enoughMark(0.3f), 0.7f);
  EXPECT_FLOAT_EQ(OnboardingHints::enoughMark(1.4f), 0.0f) << "an overfilled ramp needs nothing";
}
