#include "race/quarn_manager.h"

namespace flurry {

void QuarnManager::Awake() { instance = this; }
void QuarnManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

}  // namespace flurry
