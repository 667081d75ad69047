/*
 * Keeps one object alive across scene loads: later copies destroy themselves, and only the
 * registered one clears the shared reference.
 */
#include "ads/ad_manager.h"

#include "platform/scene.h"

namespace flurry {

void AdManager::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = Ref<AdManager>(this);
  gameObject()->name = "AdManager";
  SceneManager::DontDestroyOnLoad(gameObject());
}

void AdManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

}  // namespace flurry
