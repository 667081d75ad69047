/*
 * Awake rebuilds the lane list and sets which look is active; thischar then extends the count and
 * the arrival order together.
 */
#include "race/eliminater.h"

namespace flurry {

void Eliminater::Awake() {
  Stairs_.clear();
  for (Stairs* s : gameObject()->GetComponentsInChildren<Stairs>(true)) {
    s->setData();
    Stairs_.push_back(s);
  }
  if (type != 0 && type != 1) return;
  // Type 0 shows stairs and hides fillers, type 1 the reverse.
  for (auto& s : Stairs_) {
    if (s->stairs) s->stairs->gameObject()->SetActive(type == 0);
    if (s->fillers) s->fillers->gameObject()->SetActive(type == 1);
  }
}

void Eliminater::thischar(GameObject* a) {
  ++count;
  colorgivento.push_back(a);
}

}  // namespace flurry
