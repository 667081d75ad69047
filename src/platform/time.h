#pragma once
// Game time. Written by the engine once per frame and per physics step; read by everyone.
// "Real time" here means unscaled frame time, never the wall clock: a headless run at a fixed
// 1/60 s a frame waits a real-time 5 s in 300 frames, however fast it runs.

namespace flurry {

struct Time {
  /// Scaled seconds of the current frame (or the physics step inside FixedUpdate).
  static inline float deltaTime = 0.0f;
  /// Unscaled seconds of the current frame, after the clamp.
  static inline float unscaledDeltaTime = 0.0f;
  /// Seconds per physics step.
  static inline float fixedDeltaTime = 0.02f;
  /// 1 is normal speed; 0 freezes physics, scaled routines and scaled tweens.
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
};

}  // namespace flurry
