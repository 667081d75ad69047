#pragma once
// The Gold Rush yard as a file (assets/levels/goldrush.json), checked on load as the race levels
// are: a bad file names the file, the field and the reason, and is refused; the scene then lays
// out the yard the game ships with (kDefaultYard), so the mode always opens.
//
// Units: x across (0 the middle), z along the yard (0 the middle, the paths leave from the far
// edge at z = depth / 2).
#include <optional>
#include <string>
#include <vector>

namespace flurry {

/// A spot on the yard's ground.
struct YardSpot {
  float x = 0.0f, z = 0.0f;
};

/// One path: its door and buy point stand at x on the far edge, its steps lead on from there.
struct YardPath {
  /// Across the yard, units.
  float x = 0.0f;
  /// Steps to build (one battery each).
  int steps = 8;
  /// The buy point's price in batteries.
  int price = 10;
};

/// What the file sets.
struct GoldYardSetup {
  /// The file it came from (for logs).
  std::string file;
  /// Yard ground, units.
  float width = 26.0f, depth = 22.0f;
  /// Where the runner starts.
  YardSpot start{0.0f, -7.0f};
  /// Run speed, units per second, and the carry limit.
  float speed = 7.0f;
  int carry = 20;
  /// Seconds on the monster run's clock (a whole number).
  int clock = 20;
  /// Home spots of the batteries.
  std::vector<YardSpot> batteries;
  /// The paths, at least three; the first one's buy point is always on offer.
  std::vector<YardPath> paths;
  /// Spots the reward bar may stand on.
  std::vector<YardSpot> bars;
  /// Where the monsters start.
  std::vector<YardSpot> monsters;
  /// Monster speed, units per second.
  float monsterSpeed = 4.2f;
};

/// Limits a yard file is checked against.
struct GoldYardLimits {
  static constexpr int kMinPaths = 3, kMaxPaths = 5;
  static constexpr int kMinSteps = 3, kMaxSteps = 16;
  static constexpr int kMinPrice = 1, kMaxPrice = 60;
  static constexpr int kMinBatteries = 4, kMaxBatteries = 80;
  static constexpr int kMaxMonsters = 6;
  /// Paths stand at least this far apart across the yard (their doors must not overlap).
  static constexpr float kPathSpacing = 4.0f;
};

/// Checks a yard file's text; nullopt (one error line naming the file, the field and the reason;
/// into `error` instead when given) when it is bad.
std::optional<GoldYardSetup> parseGoldYardFile(const std::string& text, const std::string& fileName,
                                               std::string* error = nullptr);
/// Reads and checks the file at `path` the same way.
std::optional<GoldYardSetup> readGoldYardFile(const std::string& path, std::string* error = nullptr);
/// The yard the game ships with, when its file is missing or bad.
GoldYardSetup defaultGoldYard();

}  // namespace flurry
