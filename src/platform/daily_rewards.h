#pragma once
// The daily-rewards package: a seven-day calendar that pays a growing coin amount once per
// calendar day, with its panel (one card per day, the claim button).
//
// Rules:
// - The day is the local clock's calendar date, stored as "YYYY-MM-DD" (kLastClaimKey) with the
//   calendar position of the next claim (kDayKey, 0..6).
// - A claim is open only on a date later than the last claimed one. A clock moved back (to the
//   claimed day or before it) opens nothing until the clock passes the claimed date again, so
//   no day is ever paid twice.
// - Each claim pays that calendar position's amount and moves on by one; after the seventh day
//   the calendar starts again at the first (day 8 pays as day 1). A missed day does not reset
//   the calendar.
// - A stored date that does not read as one, or a position outside 0..6, gives one log line and
//   counts as no claim yet / the first day; nothing crashes and the next claim rewrites both.
// The package pays through `onClaim` (the game adds the coins); it owns only its two entries.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class Button;
class GameObject;
class Text;

/// A calendar date of the local clock.
struct CalendarDate {
  int year = 1970;  ///< e.g. 2026
  int month = 1;    ///< 1..12
  int day = 1;      ///< 1..31

  /// "YYYY-MM-DD".
  std::string toString() const;
  /// The date of "YYYY-MM-DD", or nullopt for anything else (a real date of the calendar only).
  static std::optional<CalendarDate> parse(const std::string& s);
  /// Today on the local clock.
  static CalendarDate today();
  /// Orders dates by time.
  auto operator<=>(const CalendarDate&) const = default;
};

class DailyRewards {
 public:
  DailyRewards() = delete;

  /// Days in the calendar.
  static constexpr int kDays = 7;
  /// Coins paid on each day of the calendar, first to seventh.
  static constexpr std::array<int, kDays> kCoins = {100, 150, 200, 300, 400, 500, 1000};
  /// Stored string: the date of the last claim ("YYYY-MM-DD"); absent: never claimed.
  static constexpr const char* kLastClaimKey = "DailyRewardLastClaim";
  /// Stored int: calendar position (0..6) the next claim pays.
  static constexpr const char* kDayKey = "DailyRewardDay";

  /// Calendar position (0..6) the next claim pays.
  static int nextDay();
  /// The date of the last claim, or nullopt when none reads back.
  static std::optional<CalendarDate> lastClaim();
  /// A claim is open on `today`: it is later than the last claimed date.
  static bool canClaim(CalendarDate today);
  /// Claims `today`'s reward: stores the date and the next position and returns the coins, or 0
  /// (and stores nothing) when no claim is open.
  static int claim(CalendarDate today);
};

/// The panel of the package: seven day cards (past days ticked, today's lit), the amount, and
/// the claim button, live while shown.
class DailyRewardsPanel : public Component {
 public:
  /// One label per day card (its amount, or a tick once claimed), in calendar order.
  std::array<Ref<Text>, DailyRewards::kDays> dayTexts;
  /// One card background per day, tinted by its state.
  std::array<Ref<class Image>, DailyRewards::kDays> dayCards;
  /// The claim button; not interactable while no claim is open.
  Ref<Button> claimButton;
  /// Says what the button does now ("CLAIM 200" or "TOMORROW").
  Ref<Text> claimText;
  /// Pays the claimed coins (the game's coin store); unset pays nothing.
  std::function<void(int)> onClaim;
  /// The clock; unset: CalendarDate::today(). Tests set a fixed one.
  std::function<CalendarDate()> clock;

  /// Claims today's reward when open, pays it through onClaim and refreshes the cards.
  void claimToday();
  /// Rewrites the cards and the button from the stored calendar.
  void refresh();
  /// Refreshes as it is shown.
  void OnEnable() override;

 private:
  CalendarDate now() const;
};

}  // namespace flurry
