#pragma once
// The game's sounds, synthesised in code the first time each is asked for (no sound files ship
// with the game). Clips are shared and immutable; the registry lives for the whole run.
#include <string>
#include <vector>

#include "platform/audio_clip.h"

namespace flurry {

class AudioClips {
 public:
  /// Sample rate of every synthesised clip.
  static constexpr int kSampleRate = 44100;

  /// The named clip ("coin", "menuMusic"...), made on first use; null with a log line for an
  /// unknown name.
  static AudioClipPtr get(const std::string& name);
  /// True when `name` is one of names().
  static bool has(const std::string& name);
  /// Every clip name, effects first, then the two music loops.
  static const std::vector<std::string>& names();
  /// Makes every clip now (a loading screen calls it so the first race never waits on synthesis).
  static void preload();
  /// Starts making every clip not yet made on one helper thread and returns at once, so a
  /// window's start-up need not wait for the synthesis. A get() meanwhile waits only for the clip
  /// it asks for (making it itself if the helper has not reached it). Later calls do nothing.
  static void makeInBackground();
};

}  // namespace flurry
