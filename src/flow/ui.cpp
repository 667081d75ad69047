#include "flow/ui.h"

namespace flurry {

void ui::UpdateEarning() {}
void ui::Awake() { instance = this; }
void ui::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

}  // namespace flurry
