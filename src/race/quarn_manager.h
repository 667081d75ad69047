#pragma once
// The level countdown: minutes:seconds left, the time-out panel and its two ways on.
#include "platform/object.h"

namespace flurry {

class QuarnManager : public Component {
 public:
  /// The scene's instance; null once it is destroyed.
  static inline Ref<QuarnManager> instance;

  /// Seconds granted for this level.
  float timeForThisLevel = 0.0f;
  /// Seconds left.
  float RemainingTime = 0.0f;
  /// The countdown only advances while true.
  bool isTimerRunning = false;

  /// Becomes the instance.
  void Awake() override;
  /// Clears the instance.
  void OnDestroy() override;
};

}  // namespace flurry
