#pragma once
// The ears of the scene: 3D sources are heard relative to the live listener's position and
// facing. Its static volume and pause switch act on everything the game plays.
#include "platform/component.h"

namespace flurry {

class AudioListener final : public Component {
 public:
  /// Overall volume of everything heard, 0..1 (clamped when mixing).
  static inline float volume = 1.0f;
  /// While true every source is held where it is (unless it ignores the listener pause);
  /// sources stay "playing" and resume when it is cleared.
  static inline bool pause = false;

  /// Makes itself heard through the audio system (the first live listener is the one used).
  void OnEnable() override;
};

}  // namespace flurry
