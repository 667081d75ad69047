#pragma once
// The race's mode requests, set just before the race scene opens and read while it loads.
namespace flurry {

struct ModeFlags {
  /// The next race is a Boss race (the "Boss Mode" scene).
  static inline bool isBossMode = false;
  /// The next race is a Hurdles race (the "New Levels" scene).
  static inline bool isHurdlesMode = false;
};

}  // namespace flurry
