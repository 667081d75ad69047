#include "race/cameramovement.h"

namespace flurry {

void cameramovement::Awake() {
  if (!Instance) Instance = this;
}
void cameramovement::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}
void cameramovement::setVal() {
  aa = true;
  for (GameObject* g : {gamelost.get(), firstbot.get(), secondbot.get(), thirdbot.get(), won.get()})
    if (g) g->SetActive(false);
}

}  // namespace flurry
