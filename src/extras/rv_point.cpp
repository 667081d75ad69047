/*
 * Turns the player's contact with a trigger into one pick-up: the handler filters the contact,
 * counts it, plays the sound, acts by type and deactivates the object. Snow changes go to the
 * selected racer's trail, followed by a ball rescale, while the rivals' slow-down is handed to
 * PowerUpsManager. Video callbacks capture nothing of the point, which is hidden right after the
 * contact.
 */
#include "extras/rv_point.h"

#include "ads/max_ad_manager.h"
#include "audio/sound_manager.h"
#include "extras/power_ups_manager.h"
#include "flow/game_play_manager.h"
#include "platform/physics.h"
#include "race/player_controller.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
PLayerController* selectedRacer() {
  GamePlayManager* gm = GamePlayManager::instance.get();
  const int who = MyPlayerPrefs::getSelectedPlayer();
  // An index outside the list gives null, which callers treat as nothing to change.
  if (!gm || who < 0 || who >= int(gm->playerController.size())) return nullptr;
  return gm->playerController[size_t(who)].get();
}
void addSnow(float amount) {
  PLayerController* p = selectedRacer();
  if (!p || !p->trailRenderer) return;
  p->trailRenderer->totalLengthDrawn += amount;
  p->updateBallScaler();
}
}  // namespace

void RVPoint::Awake() {
  if (type != 0 && type != 2) return;
  isRewarded = tutorialWon();
  if (rewarded) rewarded->SetActive(isRewarded);
  if (free) free->SetActive(!isRewarded);
}

void RVPoint::OnEnable() { hasTriggered = false; }

void RVPoint::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("Player") || hasTriggered) return;
  GamePlayManager* gm = GamePlayManager::instance.get();
  if (gm && gm->levelCompleted) return;
  // Set before the reward runs, so further contacts are ignored until OnEnable clears it.
  hasTriggered = true;
  PowerUpsManager::taken += 1;
  if (SoundManager* s = SoundManager::instance.get()) s->PlaySound(s->RVPoint);
  switch (type) {
    case 0:
    case 2: scaleUp(); break;
    case 1:
    case 3: scaleDown(); break;
    case 4: slowDown(); break;
    default: break;
  }
  gameObject()->SetActive(false);
}

void RVPoint::scaleUp() {
  if (!isRewarded) {
    scaleUpDone();
    return;
  }
  // The point hides once taken, so the grant must not need it: it goes to the player directly.
  MaxAdManager::rewardedOrFree([] {
    rewardGrantedSteps();
    addSnow(0.2f);
  });
}

void RVPoint::scaleUpDone() {
  rewardGrantedSteps();
  addSnow(0.2f);
}

void RVPoint::scaleDown() {
  PLayerController* p = selectedRacer();
  // A stock of 0.3 drops to about 0.1, while 0.2 is left alone, so the result stays above zero.
  if (!p || !p->trailRenderer || p->trailRenderer->totalLengthDrawn <= 0.2f) return;
  addSnow(-0.2f);
}

void RVPoint::slowDown() {
  GamePlayManager* gm = GamePlayManager::instance.get();
  Ref<PowerUpsManager> powerUps = gm ? gm->powerUps : Ref<PowerUpsManager>();
  auto grant = [powerUps] {
    if (powerUps) powerUps->slowDown();
  };
  MaxAdManager* ads = MaxAdManager::Instance.get();
  if (!ads || ads->disableAllAds36 || !tutorialWon()) {
    grant();
    return;
  }
  ads->isShowingAd = true;
  ads->ShowRewardedAd(grant);
}

}  // namespace flurry
