#pragma once
// A level file as read from assets/levels/: the setup data the level builder expands. Plain data
// with the defaults a file may leave out; readLevelFile checks every field.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "race/ramp_ride.h"

namespace flurry {

/// A lift, ride or slide that takes racers over at the top of a full ramp.
struct RampRideSetup {
  /// The file's "lift", "ride" or "slide"; None when the gate has no ride.
  RideKind kind = RideKind::None;
  /// On every lane of the gate, or only on the player's (lane 1).
  bool allLanes = false;
};

/// The gate at the far edge of a stage.
struct GateSetup {
  /// 0: staircases; 1: snow-filler ramps.
  int type = 1;
  /// Units of gap the lanes bridge to the next stage (6..10).
  float length = 6.0f;
  /// Units the next stage stands higher (2..3).
  float rise = 2.5f;
  /// Starting fill of the ramps (their local z scale), 0..1.
  float fill = 0.0f;
  RampRideSetup ride;
};

/// A spot kept for a hazard or power-up; the hazard code gives it its behaviour.
struct HazardSetup {
  /// What stands there: one of HazardKinds.
  std::string kind;
  /// Stage-local units: x across (0 the middle), z from the stage's near edge.
  float x = 0.0f, z = 0.0f;
  /// A power-up point's effect, as its power-up point numbers it: 0 grow, 1 shrink, 4 slow the
  /// rivals down; -1 for every other kind.
  int power = -1;
};

/// The effects a power-up spot may name ("power"), with the number its point takes.
struct PowerKinds {
  struct Entry {
    const char* name;
    int type;
  };
  static constexpr Entry kAll[] = {{"grow", 0}, {"shrink", 1}, {"slow", 4}};
};

/// The kinds a hazard spot may hold.
struct HazardKinds {
  /// Every kind, as a file names it: the moving obstacles "roller" (a snow log rolling across),
  /// "swing" (a pendulum), "sweeper" (a turning bar), "spikes" (ice spikes popping up); "blocker"
  /// (a barrier the bots walk round while it stands); "lightning" (a storm cloud beside the
  /// stage); "pond" (a frozen pond beside it); "powerup" (kept for a power-up point).
  static constexpr const char* kAll[] = {"roller", "swing", "sweeper", "spikes", "blocker", "lightning", "pond", "powerup"};
  /// True for a known kind.
  static bool known(const std::string& kind);
  /// True for a kind that stands on the snow field, in the racers' way.
  static bool onTheField(const std::string& kind);
  /// The stage-local z range of a stage's snow tiles: a racer-side hazard stands inside it, so
  /// the start line and the lanes' approach to the gate stay clear. Matches the level builder.
  static void snowField(int stageIndex, int rows, float& fromZ, float& toZ);
};

struct StageSetup {
  /// Snow tiles across (8..12) and in rows along the stage (3..16); a tile is 0.8 units square.
  int cols = 8, rows = 8;
  GateSetup gate;
  std::vector<HazardSetup> hazards;
};

struct LevelSetup {
  /// The file it came from (for logs).
  std::string file;
  std::vector<StageSetup> stages;
  /// Start spots on stage 0 (x across, z from its near edge): player, bot 0, bot 1, bot 2.
  /// Empty: one per lane.
  std::vector<Vector2> starts;
  /// Length of the finish platform in units.
  float finishLength = 8.0f;
  /// Markers on the win ball's end path.
  int endMarkers = 5;
  /// Length of the end path in units.
  float endLength = 14.0f;
  /// A brick wall across the end path that the win ball bursts.
  bool endWall = false;
  /// A Boss layout: it ends at the gorilla instead of the finish line.
  bool boss = false;
  /// The bots' pace on this level, times their authored speed (0.5..1.5): drawn once per race
  /// from botPaceFrom to botPaceTo, so some races the rivals are quicker than others.
  float botPaceFrom = 1.0f, botPaceTo = 1.0f;
  /// Snow tiles a bot visits on one trip before it heads for its ramp: drawn from..to (1..30).
  int botTilesFrom = 5, botTilesTo = 14;
};

/// Limits a file is checked against.
struct LevelLimits {
  static constexpr int kMinStages = 1, kMaxStages = 6;
  static constexpr int kMinCols = 8, kMaxCols = 12, kMinRows = 3, kMaxRows = 16;
  static constexpr float kMinRampLength = 6.0f, kMaxRampLength = 10.0f;
  static constexpr float kMinRise = 2.0f, kMaxRise = 3.0f;
  static constexpr int kMinMarkers = 2, kMaxMarkers = 10;
  /// Largest level file read, in bytes (the shipped ones are a few hundred).
  static constexpr std::size_t kMaxFileBytes = 4 << 20;
};

/// Checks a level file's text; nullopt (one error line naming the file, the field and the
/// reason; that line goes to `error` instead when given) when it is bad.
std::optional<LevelSetup> parseLevelFile(const std::string& text, const std::string& fileName,
                                         std::string* error = nullptr);
/// Reads and checks a file; `path` absolute or relative to the working folder. Only a regular
/// file of at most LevelLimits::kMaxFileBytes is read; anything else is refused the same way.
std::optional<LevelSetup> readLevelFile(const std::string& path, std::string* error = nullptr);
/// The read step every levels-folder file shares: the bare file name into `name` and the text of
/// a regular file of at most LevelLimits::kMaxFileBytes into `text`. False when it cannot be read,
/// the reason then going where `parseLevelFile` sends its problems.
bool readLevelsFolderFile(const std::string& path, std::string& name, std::string& text, std::string* error);

}  // namespace flurry
