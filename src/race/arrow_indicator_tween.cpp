/*
 * Tweens local position, so the arrow's nudge follows its parent; the yoyo loop never ends.
 */
#include "race/arrow_indicator_tween.h"

#include "platform/tween.h"

namespace flurry {

void ArrowIndicatorTween::Start() {
  Vector3 to = transform()->localPosition;
  to.z += 1.0f;
  Tween::localMove(transform(), to, 0.8f).setEase(Ease::InOutSine).setLoops(-1, LoopType::Yoyo);
}

}  // namespace flurry
