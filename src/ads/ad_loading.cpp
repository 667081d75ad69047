#include "ads/ad_loading.h"

#include "ads/max_ad_manager.h"

namespace flurry {

void AdLoading::OnEnable() {
  Time::hold(Hold::AdCurtain);
  startRoutine(show());
}

void AdLoading::OnDisable() { Time::release(Hold::AdCurtain); }

void AdLoading::OnDestroy() {
  if (Time::isHeld(Hold::AdCurtain)) Time::release(Hold::AdCurtain);
}

// The design set the time scale to 1 here whenever the race was not completed or the game was
// not paused, which unfroze a pause or a Gold Rush panel behind the curtain; releasing only the
// curtain's own hold leaves every other freeze as it was.
Routine AdLoading::show() {
  co_await realtime(0.5f);
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->ShowGamePlayInterstitial();
  co_await realtime(0.5f);
  gameObject()->SetActive(false);  // OnDisable lets go of the hold
}

}  // namespace flurry
