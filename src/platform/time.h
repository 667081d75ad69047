#pragma once
// Game time. Written by the engine once per frame and per physics step; read by everyone.
// "Real time" here means unscaled frame time, never the wall clock: a headless run at a fixed
// 1/60 s a frame waits a real-time 5 s in 300 frames, however fast it runs.
//
// Freezing is done by holding a reason, never by writing the scale: the game runs at its
// gameplay scale (1, or the Boss kick's 2) while no reason is held and at 0 while any is, so a
// panel closing over another never unfreezes the game behind it. Holds are a set, not a count:
// holding a reason twice needs one release. A new engine starts with none held at scale 1.
#include <cstdint>

namespace flurry {

/// Why the game is frozen. Each is held by whoever shows it and released when it goes.
enum class Hold : std::uint8_t {
  Pause,         ///< the pause panel is open
  LostPanel,     ///< a lost race's panel is showing
  TimeOutPanel,  ///< the level's clock ran out and its panel is showing
  FullScreenAd,  ///< a full-screen ad has the screen (a phone pauses the app for it)
  AdCurtain,     ///< the ad-loading curtain is up
  GoldRushPanel, ///< a Gold Rush run's pause or result panel is showing
  RewardPanel,   ///< a reward panel is showing
  kCount
};

/// The reason's name as log lines give it ("pause", "lost panel", ...).
const char* holdName(Hold r);

struct Time {
  /// Scaled seconds of the current frame (or the physics step inside FixedUpdate).
  static inline float deltaTime = 0.0f;
  /// Unscaled seconds of the current frame, after the clamp.
  static inline float unscaledDeltaTime = 0.0f;
  /// Seconds per physics step.
  static inline float fixedDeltaTime = 0.02f;
  /// The scale the engine runs at: 0 while any reason is held, else the gameplay scale.
  /// Game code reads it; only the calls below change it.
  static inline float timeScale = 1.0f;
  /// Scaled seconds since the run started.
  static inline double time = 0.0;
  /// Unscaled seconds since the run started.
  static inline double unscaledTime = 0.0;
  /// Alias of unscaledTime under the name the game's code uses.
  static double realtimeSinceStartup() { return unscaledTime; }
  /// Frames run so far.
  static inline long frameCount = 0;
  /// A frame that took longer than this (a stall, a debugger stop) counts as this long.
  static inline float maximumDeltaTime = 0.1f;
  /// True while the engine runs FixedUpdate and the physics step.
  static inline bool inFixedTimeStep = false;

  /// Freezes the game for `r` until it is released. Holding a held reason changes nothing.
  static void hold(Hold r);
  /// Lets `r` go; the game runs again once no reason is held. A reason not held: one log line,
  /// nothing else.
  static void release(Hold r);
  /// `r` is held now.
  static bool isHeld(Hold r);
  /// Some reason is held (the game is frozen).
  static bool anyHeld();
  /// The speed the game runs at while nothing holds it: 1 normally, 2 for the Boss kick. A
  /// value that is not a finite number above 0 is refused with one log line.
  static void setGameplayScale(float scale);
  /// The speed set by setGameplayScale (1 until then).
  static float gameplayScale();
  /// No reason held, gameplay scale 1 (a new engine, a fresh run).
  static void resetHolds();

 private:
  static void apply();
  static inline std::uint32_t held_ = 0;
  static inline float gameplayScale_ = 1.0f;
};

}  // namespace flurry
