#include "race/cameramovement.h"

#include "ads/max_ad_manager.h"
#include "race/race_context.h"

namespace flurry {

namespace {
// The race manager's current player character; null when there is no manager or no such entry.
GameObject* currentPlayerObject() {
  RaceContext* race = RaceContext::current();
  return race && race->playerObject ? race->playerObject() : nullptr;
}
}  // namespace

void cameramovement::Awake() {
  if (!Instance) Instance = this;
}
void cameramovement::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void cameramovement::Start() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->GPInvokeBanner();
}

void cameramovement::setVal() {
  aa = true;
  if (gamelost) gamelost->SetActive(false);
  if (GameObject* p = currentPlayerObject()) offset = transform()->position() - p->transform()->position();
  for (GameObject* g : {firstbot.get(), secondbot.get(), thirdbot.get(), won.get()})
    if (g) g->SetActive(false);
}

void cameramovement::FixedUpdate() {
  if (!aa) return;
  // Read every step: a character change puts another object on the track under the same offset.
  if (GameObject* p = currentPlayerObject()) transform()->setPosition(p->transform()->position() + offset);
}

}  // namespace flurry
