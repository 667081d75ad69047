// The daily-rewards calendar over a real store file: once per calendar day, growing, wrapping
// after the seventh, and never twice for a day however the clock moves.
#include "platform/daily_rewards.h"

#include <gtest/gtest.h>

#include "platform/button.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/text.h"
#include "platform/temp_prefs_fixture.h"

using namespace flurry;

namespace {

// Runs each test against a preferences store opened on the base fixture's own file, so claims made
// in one test are written to a real file that can be opened again.
class DailyRewardsTest : public test::TempPrefsFixture {
 protected:
  // The base SetUp has to run before the store is opened on its file. A failed open is fatal here,
  // and gtest then skips the test body.
  void SetUp() override {
    TempPrefsFixture::SetUp();
    ASSERT_TRUE(PlayerPrefs::open(file));
  }
};

TEST(CalendarDates, ReadOnlyRealDates) {
  EXPECT_EQ(CalendarDate::parse("2026-12-25"), (CalendarDate{2026, 12, 25}));
  EXPECT_EQ(CalendarDate::parse("2024-02-29"), (CalendarDate{2024, 2, 29}));
  // 2026 is not a leap year, so its 29 February is refused although 2024's was read above. The
  // last two entries show that the whole text must match: a stray letter or one digit too many is
  // enough to refuse it.
  for (const char* bad : {"", "2026-13-01", "2026-02-29", "2026-12-32", "2026/12/25", "26-12-25", "2026-12-2x", "2026-12-250"})
    EXPECT_FALSE(CalendarDate::parse(bad).has_value()) << bad;
  EXPECT_EQ((CalendarDate{2026, 1, 5}).toString(), "2026-01-05");
  EXPECT_LT((CalendarDate{2025, 12, 31}), (CalendarDate{2026, 1, 1}));
}

TEST_F(DailyRewardsTest, OncePerDayGrowingAndDayEightIsDayOne) {
  // The claims fall on 28, 29, 30 and 31 December, then 1, 2 and 3 January. After the fourth claim
  // 31 % 31 + 1 gives 1, which starts the new year. The loop leaves the day at 4 January for the
  // claim that wraps.
  CalendarDate day{2026, 12, 28};
  for (int i = 0; i < DailyRewards::kDays; ++i) {
    EXPECT_EQ(DailyRewards::claim(day), DailyRewards::kCoins[size_t(i)]) << i;
    EXPECT_EQ(DailyRewards::claim(day), 0) << "twice on day " << i;
    // Across the month and year ends.
    day = i < 3 ? CalendarDate{2026, 12, day.day + 1} : CalendarDate{2027, 1, day.day % 31 + 1};
  }
  EXPECT_EQ(DailyRewards::claim(day), DailyRewards::kCoins[0]);
  // After reopening, the answers have to come from the file. The position is zero-based: the
  // wrapped claim took index 0, so 1 is next.
  reopen();
  EXPECT_FALSE(DailyRewards::canClaim(day));
  EXPECT_EQ(DailyRewards::nextDay(), 1);
}

TEST_F(DailyRewardsTest, AClockMovedBackPaysNothingUntilItPassesTheClaimedDay) {
  EXPECT_EQ(DailyRewards::claim({2026, 12, 25}), 100);
  // The list ends with the claimed day itself, so equal dates are refused as well as earlier ones.
  for (CalendarDate back : {CalendarDate{2026, 12, 24}, CalendarDate{2026, 1, 1}, CalendarDate{1999, 12, 31}, CalendarDate{2026, 12, 25}})
    EXPECT_EQ(DailyRewards::claim(back), 0) << back.toString();
  EXPECT_EQ(DailyRewards::lastClaim(), (CalendarDate{2026, 12, 25}));
  // 150 is the second reward, so the refused claims neither moved the position nor reset it.
  EXPECT_EQ(DailyRewards::claim({2026, 12, 26}), 150);
}

TEST_F(DailyRewardsTest, ABadStoredCalendarCountsAsNoClaimYet) {
  PlayerPrefs::SetString(DailyRewards::kLastClaimKey, "yesterday");
  // 42 lies outside the calendar, so using it directly as an index would read past the coin table.
  // The claim below must start from index 0 and replace both stored values with good ones.
  PlayerPrefs::SetInt(DailyRewards::kDayKey, 42);
  EXPECT_TRUE(DailyRewards::canClaim({2026, 12, 25}));
  EXPECT_EQ(DailyRewards::claim({2026, 12, 25}), DailyRewards::kCoins[0]);
  EXPECT_EQ(PlayerPrefs::GetString(DailyRewards::kLastClaimKey), "2026-12-25");
  EXPECT_EQ(DailyRewards::nextDay(), 1);
}

}  // namespace

namespace {

// The panel: its claim button pays through onClaim once, then waits for the next day.
TEST_F(DailyRewardsTest, ThePanelPaysOnceAndSaysWhenTheNextClaimOpens) {
  Engine e;
  e.createScene("T");
  GameObject* g = GameObject::create("Daily");
  auto* panel = g->AddComponent<DailyRewardsPanel>();
  GameObject* b = GameObject::create("ClaimDailyButton");
  panel->claimButton = b->AddComponent<Button>();
  panel->claimText = GameObject::create("Label")->AddComponent<Text>();
  CalendarDate today{2026, 12, 25};
  // The clock captures the variable by reference, so assigning a new date further down is all it
  // takes to move the panel to the next day.
  panel->clock = [&today] { return today; };
  int paid = 0;
  panel->onClaim = [&paid](int coins) { paid += coins; };
  panel->refresh();
  EXPECT_EQ(panel->claimText->text, "CLAIM 100");
  EXPECT_TRUE(panel->claimButton->interactable);
  panel->claimToday();
  // The second call is on the same day and must not reach onClaim with more coins, which is why
  // the sum stays at 100.
  panel->claimToday();
  EXPECT_EQ(paid, 100);
  EXPECT_EQ(panel->claimText->text, "TOMORROW");
  EXPECT_FALSE(panel->claimButton->interactable);
  today = {2026, 12, 26};
  panel->refresh();
  EXPECT_EQ(panel->claimText->text, "CLAIM 150");
}

}  // namespace
