#include "items/reward_steps.h"

#include "ads/max_ad_manager.h"
#include "audio/sound_manager.h"
#include "flow/demo_toast.h"
#include "flow/game_manager.h"
#include "flow/ui.h"
#include "platform/audio.h"
#include "platform/toast.h"

namespace flurry::reward_steps {

void click() {
  if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
}

void sting(AudioSource* source) {
  if (!source) return;
  SoundManager* s = SoundManager::instance.get();
  if (!source->outputAudioMixerGroup && s && s->audioSource) source->outputAudioMixerGroup = s->audioSource->outputAudioMixerGroup;
  source->Play();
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
