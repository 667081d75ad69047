/*
 * Fills a bar over time, using fillTime itself as the countdown, so OnEnable saves the duration
 * before starting the routine.
 */
#include "flow/loading_script.h"

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/slider.h"

namespace flurry {

void LoadingScript::OnEnable() {
  assignedTime = fillTime;
  if (slider) {
    slider->maxValue = fillTime;
    slider->setValue(0);
  }
  startRoutine(fill());
}

Routine LoadingScript::fill() {
  while (fillTime > 0) {
    co_await nextFrame();
    if (slider) slider->setValue(slider->value() + Time::deltaTime);
    fillTime -= Time::deltaTime;
  }
  // Restored before hiding, so the next OnEnable reads the full duration.
  fillTime = assignedTime;
  if (deactivateAfterCompletion) gameObject()->SetActive(false);
}

}  // namespace flurry
