/*
 * Decides whether a control responds and which state colour it shows; tint() asks IsInteractable()
 * first, so a control disabled while held shows the disabled colour.
 */
#include "platform/selectable.h"

#include "platform/canvas_group.h"
#include "platform/game_object.h"

namespace flurry {

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (Transform* t = transform(); t; t = t->parent()) {
    bool stop = false;
    for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      // Groups on ancestors are skipped, but the others on this object still count.
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return true;
}

Color Selectable::tint() const {
  if (!IsInteractable()) return disabledColor;
  return isPressed() ? pressedColor : normalColor;
}

}  // namespace flurry
