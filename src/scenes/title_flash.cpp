/*
 * A routine started by OnEnable plays pop, hold and fade one after another on real time, and its
 * last step deactivates the object.
 */
#include "scenes/title_flash.h"

#include "platform/routine.h"
#include "platform/tween.h"

namespace flurry {

void TitleFlash::OnEnable() {
  if (CanvasGroup* g = group.get()) g->alpha = delaySeconds > 0 ? 0.0f : 1.0f;
  startRoutine(run());
}

Routine TitleFlash::run() {
  if (delaySeconds > 0) co_await realtime(delaySeconds);
  if (CanvasGroup* g = group.get()) g->alpha = 1.0f;
  if (Transform* t = body.get()) {
    // A tween still running on this transform would compete with the new one for localScale.
    Tween::kill(t);
    t->localScale = Vector3::one() * 0.6f;
    Tween::scale(t, Vector3::one(), 0.35f).setEase(Ease::OutBack).setUpdate(true);
  }
  co_await realtime(holdSeconds);
  if (CanvasGroup* g = group.get()) {
    // The tween calls these lambdas over later frames, so each checks through the Ref that the
    // group still exists.
    Ref<CanvasGroup> fading(g);
    Tween::to([fading] { return fading ? fading->alpha : 0.0f; },
              [fading](float a) {
                if (fading) fading->alpha = a;
              },
              0.0f, fadeSeconds, g)
        .setUpdate(true);
    co_await realtime(fadeSeconds);
  }
  gameObject()->SetActive(false);
}

}  // namespace flurry
