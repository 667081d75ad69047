#pragma once
// A title that shows for a moment and goes by itself: it pops in when shown (after
// `delaySeconds`), stays `holdSeconds`
// and fades out, in real time (so it also plays over a frozen race), then hides its object.
// It never catches the pointer: the race under it is already on.
#include "platform/canvas_group.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

class TitleFlash : public Component {
 public:
  /// The part that pops in; null: nothing pops.
  Ref<Transform> body;
  /// Fades the whole title out at the end; null: it just hides.
  Ref<CanvasGroup> group;
  /// Seconds of real time before it pops in (a race opening behind its fade waits for it).
  float delaySeconds = 0.0f;
  /// Seconds of real time the title stays fully shown.
  float holdSeconds = 2.6f;
  /// Seconds of real time the fade-out takes.
  float fadeSeconds = 0.4f;

  /// Pops the title in and starts its clock.
  void OnEnable() override;

 private:
  Routine run();
};

}  // namespace flurry
