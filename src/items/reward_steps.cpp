/*
 * Shared side steps of a reward: sound, toast, ad permission and coin counters. The functions keep
 * no state; they look up the singletons they need at call time and carry on without one that is
 * absent. granted() covers the toast and the ad permission, while refreshCoins() is a separate
 * call for rewards that change the balance.
 */
#include "items/reward_steps.h"

#include <algorithm>
#include <string>

#include "ads/max_ad_manager.h"
#include "audio/sound_manager.h"
#include "flow/demo_toast.h"
#include "flow/game_manager.h"
#include "flow/ui.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/toast.h"

namespace flurry::reward_steps {

void click() {
  if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
}

void sting(AudioSource* source) {
  if (!source) return;
  SoundManager* s = SoundManager::instance.get();
  // A source that already has a mixer group keeps it; only an unrouted one borrows the sound
  // manager's.
  if (!source->outputAudioMixerGroup && s && s->audioSource) source->outputAudioMixerGroup = s->audioSource->outputAudioMixerGroup;
  source->Play();
}

float meter(float stored, const char* key) {
  if (stored >= 0.0f && stored <= 1.0f) return stored;
  // A stored 1.3 comes back as 1 and -0.2 as 0. The stored value is not rewritten, so a later read
  // logs again.
  const float clamped = std::clamp(stored, 0.0f, 1.0f);
  Log::error(std::string("stored meter \"") + key + "\" is " + std::to_string(stored) + ", outside 0..1; read as " +
             std::to_string(clamped));
  return clamped;
}

void allowNextAd() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->canShowAd = true;
}

void granted() {
  if (DemoToast* t = DemoToast::instance.get()) t->ShowToastMessage(GameManager::kRewardGranted);
  else Toast::show(GameManager::kRewardGranted);
  allowNextAd();
}

void refreshCoins() {
  if (ui* u = ui::instance.get()) u->UpdateEarning();
  if (GameManager* hub = GameManager::instance.get())
    if (hub->onCoinsChanged) hub->onCoinsChanged();
}

}  // namespace flurry::reward_steps
