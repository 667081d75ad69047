/*
 * Runs a repeating calendar of coin rewards that pays at most once per calendar date. Two stored
 * preferences hold all the progress: the index of the next day to pay and the date of the last
 * claim. The panel keeps no copy of either; it reads them again on each refresh, and a claim
 * writes them before the panel redraws.
 */
#include "platform/daily_rewards.h"

#include <cstdio>
#include <ctime>

#include "platform/button.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/text.h"

namespace flurry {

namespace {

// Century years need to divide by 400: 2000 is a leap year, 1900 is not.
bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table directly.
int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

}  // namespace

// Zero padding gives the fixed ten characters parse insists on, so a stored date reads back.
std::string CalendarDate::toString() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

std::optional<CalendarDate> CalendarDate::parse(const std::string& s) {
  // Length, dashes and digits are checked first, so stoi below cannot throw.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
  CalendarDate d{std::stoi(s.substr(0, 4)), std::stoi(s.substr(5, 2)), std::stoi(s.substr(8, 2))};
  // The month range is tested before daysInMonth uses it as an index.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month)) return std::nullopt;
  return d;
}

CalendarDate CalendarDate::today() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  // Local time, so a new day opens at the player's own midnight.
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int DailyRewards::nextDay() {
  const int d = PlayerPrefs::GetInt(kDayKey, 0);
  // Callers index kCoins with this value, so it must lie within the table.
  if (d < 0 || d >= kDays) {
    Log::error("daily rewards: stored day " + std::to_string(d) + " is outside 0.." + std::to_string(kDays - 1) +
               "; the calendar starts at the first day");
    return 0;
  }
  return d;
}

std::optional<CalendarDate> DailyRewards::lastClaim() {
  if (!PlayerPrefs::HasKey(kLastClaimKey)) return std::nullopt;
  const std::string stored = PlayerPrefs::GetString(kLastClaimKey);
  std::optional<CalendarDate> d = CalendarDate::parse(stored);
  if (!d) Log::error("daily rewards: stored claim date '" + stored + "' is not a date; counted as no claim yet");
  return d;
}

bool DailyRewards::canClaim(CalendarDate today) {
  std::optional<CalendarDate> last = lastClaim();
  // Strictly later, so a clock set back to before the last claim keeps the reward shut.
  return !last || today > *last;
}

int DailyRewards::claim(CalendarDate today) {
  // Zero tells the caller nothing was paid, and neither preference is touched.
  if (!canClaim(today)) return 0;
  const int day = nextDay();
  // The date first: were the game killed between the two writes, the day would be on record
  // as paid and could not be paid again.
  PlayerPrefs::SetString(kLastClaimKey, today.toString());
  // The modulo sends the day after the last one back to index 0.
  PlayerPrefs::SetInt(kDayKey, (day + 1) % kDays);
  return kCoins[size_t(day)];
}

CalendarDate DailyRewardsPanel::now() const { return clock ? clock() : CalendarDate::today(); }

void DailyRewardsPanel::claimToday() {
  const int coins = DailyRewards::claim(now());
  // The claim is already stored here; crediting the coins is left to onClaim.
  if (coins > 0 && onClaim) onClaim(coins);
  refresh();
}

void DailyRewardsPanel::refresh() {
  const int next = DailyRewards::nextDay();
  const bool open = DailyRewards::canClaim(now());
  // The card lit is the one a claim pays now; when none is open, the one paid last.
  const int lit = open ? next : (next + DailyRewards::kDays - 1) % DailyRewards::kDays;
  for (int i = 0; i < DailyRewards::kDays; ++i) {
    // Cards before the next one are paid this round of the calendar.
    const bool paid = i < next || (!open && i == lit);
    if (Text* t = dayTexts[size_t(i)].get()) t->text = paid ? "PAID" : std::to_string(DailyRewards::kCoins[size_t(i)]);
    if (Image* c = dayCards[size_t(i)].get())
      c->color = i == lit ? Color::hex(0xFFC234) : paid ? Color::hex(0xB9E8C4) : Color::hex(0xDCE6F5);
  }
  if (Button* b = claimButton.get()) b->interactable = open;
  if (Text* t = claimText.get())
    t->text = open ? "CLAIM " + std::to_string(DailyRewards::kCoins[size_t(next)]) : "TOMORROW";
}

void DailyRewardsPanel::OnEnable() { refresh(); }

}  // namespace flurry
