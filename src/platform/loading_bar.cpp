/*
 * Advances a timed fill: begin() resets the state, Update() adds frame time, and finish() shows
 * the full bar and runs the callbacks.
 */
#include "platform/loading_bar.h"

#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/slider.h"
#include "platform/time.h"

namespace flurry {

void LoadingBar::begin(float seconds, std::function<void()> done) {
  duration_ = seconds;
  elapsed_ = 0;
  done_ = std::move(done);
  running_ = true;
  show(0);
  // Written as a negation so that a NaN duration also finishes at once.
  if (!(seconds > 0)) finish();
}

void LoadingBar::Update() {
  if (!running_) return;
  elapsed_ += unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
  if (elapsed_ >= duration_) {
    finish();
    return;
  }
  show(elapsed_ / duration_);
}

void LoadingBar::show(float f) {
  progress_ = Mathf::Clamp01(f);
  if (Slider* s = slider.get()) s->setNormalizedValue(progress_);
  if (Image* i = image.get()) i->fillAmount = progress_;
}

void LoadingBar::finish() {
  show(1);
  running_ = false;
  // Moved out, with running_ already false, so a callback may call begin() again without its new
  // state being wiped.
  auto done = std::move(done_);
  done_ = {};
  if (done) done();
  onComplete.Invoke();
  if (deactivateAfterCompletion) gameObject()->SetActive(false);
}

}  // namespace flurry
