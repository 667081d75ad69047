#pragma once
// A bar that fills from empty to full over a set time, whatever the work behind it takes, then
// calls back (start-up screens, loading panels). It drives a slider's value or an image's fill.
#include <functional>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui_event.h"

namespace flurry {

class Image;
class Slider;

class LoadingBar final : public Component {
 public:
  /// A slider whose value it drives (null: none).
  Ref<Slider> slider;
  /// An image whose fill amount it drives.
  Ref<Image> image;
  /// Counts in unscaled time (goes on through a freeze) instead of scaled time.
  bool unscaled = false;
  /// Hides its object once full.
  bool deactivateAfterCompletion = false;
  /// Called when full, after the callback given to begin().
  UiEvent<> onComplete;

  /// Starts a fill from empty over `seconds` (≤ 0: full at once); `done` runs when full.
  void begin(float seconds, std::function<void()> done = {});
  /// 0..1.
  float progress() const { return progress_; }
  /// Filling now.
  bool running() const { return running_; }

  /// Advances the fill.
  void Update() override;

 private:
  void show(float fraction);
  void finish();
  float duration_ = 0, elapsed_ = 0, progress_ = 0;
  bool running_ = false;
  std::function<void()> done_;
};

}  // namespace flurry
