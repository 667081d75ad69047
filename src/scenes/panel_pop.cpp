/*
 * Restarts the card's grow on every enable, first killing any tween still running on it.
 */
#include "scenes/panel_pop.h"

#include "platform/tween.h"

namespace flurry {

void PanelPop::OnEnable() {
  Transform* t = body.get();
  if (!t) return;
  Tween::kill(t);
  t->localScale = Vector3::one() * fromScale;
  Tween::scale(t, Vector3::one(), seconds).setEase(Ease::OutBack).setUpdate(true);
}

}  // namespace flurry
