#include "race/quarn_manager.h"

#include <cmath>
#include <cstdio>

#include "ads/max_ad_manager.h"
#include "audio/sound_manager.h"
#include "flow/demo_toast.h"
#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "flow/gameplay_ad_hooks.h"
#include "platform/hasher.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render_world.h"
#include "platform/scene.h"
#include "platform/toast.h"
#include "state/levels_number_manager.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
// Ads are served: the service is there and not switched off remotely.
bool adsServed() {
  MaxAdManager* ads = MaxAdManager::Instance.get();
  return ads && !ads->disableAllAds36;
}
void setActive(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

void QuarnManager::Awake() {
  instance = this;
  if (RenderWorld* w = Engine::current().findSystem<RenderWorld>()) w->settings.sky = normalSky;
}

void QuarnManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

std::string QuarnManager::format(float seconds) {
  // Level times are whole seconds; a fraction is dropped as a time span's seconds drop it.
  long long whole = std::isfinite(seconds) && seconds > 0 ? (long long)std::floor(seconds) : 0;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", (whole / 60) % 60, whole % 60);
  return buf;
}

void QuarnManager::Start() {
  const bool tutorialDone = PlayerPrefs::GetInt(MyPlayerPrefs::Tutorial, 0) != 0;
  setActive(tutorialObjects.get(), tutorialDone);
  isTimerRunning = false;
  setActive(timeOutPanel.get(), false);
  chooseTime(tutorialDone);
  RemainingTime = timeForThisLevel;
  writeLabel();
  startRoutine(customUpdate());
  startRoutine(Marker());
}

void QuarnManager::chooseTime(bool tutorialDone) {
  MaxAdManager* ads = MaxAdManager::Instance.get();
  if (ads && ads->disableAllAds36) {
    timeForThisLevel = kNoAdsTime;
    return;
  }
  if (GamePlayManager::isHurdlesMode || tutorialDone) {
    // Hurdles levels are timed by the main level the player has reached.
    const GameManager* hub = GameManager::instance.get();
    const LevelsNumberManager& catalogue =
        hub && hub->levelNumberManager ? *hub->levelNumberManager : LevelsNumberManager::shipped();
    const float t = catalogue.timeOf(MyPlayerPrefs::getSelectedLevel());
    if (t > 0) {
      timeForThisLevel = GamePlayManager::isHurdlesMode ? 2 * t : t;
      return;
    }
    // An unknown level has no real limit; run it like the tutorial rather than time out at once.
    Log::error("QuarnManager: no time for level " + std::to_string(MyPlayerPrefs::getSelectedLevel()) +
               "; the clock is off for this race");
  }
  timeForThisLevel = kTutorialTime;
  if (timer)
    if (Transform* frame = timer->transform()->parent()) frame->gameObject()->SetActive(false);
}

void QuarnManager::writeLabel() {
  if (timer) timer->text = format(RemainingTime);
}

Routine QuarnManager::customUpdate() {
  co_await seconds(1.0f);
  for (;;) {
    if (isTimerRunning) {
      RemainingTime -= 1.0f;
      writeLabel();
      if (RemainingTime == 0.0f) timeOut();
    }
    co_await seconds(1.0f);
  }
}

void QuarnManager::timeOut() {
  setActive(timeOutPanel.get(), true);
  isTimerRunning = false;
  if (GameplayAdHooks::setTimerRunning) GameplayAdHooks::setTimerRunning(false);
  Time::timeScale = 0;
}

void QuarnManager::rewardedTime() {
  if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
  if (adsServed()) {
    Ref<QuarnManager> self(this);
    MaxAdManager::Instance->ShowRewardedAd([self] {
      if (QuarnManager* q = self.get()) q->addTime();
    });
  } else {
    addTime();
  }
}

void QuarnManager::addTime() {
  if (DemoToast* t = DemoToast::instance.get()) t->ShowToastMessage(GameManager::kRewardGranted);
  else Toast::show(GameManager::kRewardGranted);
  setActive(timeOutPanel.get(), false);
  RemainingTime = kRewardTime;
  // The label shows the new time at once rather than the old 00:00 for a second.
  writeLabel();
  Time::timeScale = 1;
  isTimerRunning = true;
  if (GameplayAdHooks::setTimerRunning) GameplayAdHooks::setTimerRunning(true);
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->canShowAd = true;
}

void QuarnManager::missOut() {
  if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
  if (adsServed() && GameplayAdHooks::showAdLoadingPanel) GameplayAdHooks::showAdLoadingPanel();
  Time::timeScale = 1;
  SceneManager::LoadScene("Lobby");
}

void QuarnManager::showMarks(bool skins, bool store, bool hurdle) {
  setActive(skinsMark.get(), skins);
  setActive(storeMark.get(), store);
  setActive(hurdleMark.get(), hurdle);
}

Routine QuarnManager::Marker() {
  // skins → store → Hurdles, or skins ↔ store while the first level is still to be played.
  int step = 1;
  for (;;) {
    if (step == 1) {
      showMarks(true, false, false);
      step = 2;
    } else if (step == 2) {
      showMarks(false, true, false);
      step = 3;
    } else if (MyPlayerPrefs::getSelectedLevel() <= 0) {
      showMarks(true, false, false);
      step = 2;
    } else {
      showMarks(false, false, true);
      step = 1;
    }
    co_await realtime(kMarkSeconds);
  }
}

void QuarnManager::hashState(Hasher& h) const {
  h.add(RemainingTime);
  h.add(isTimerRunning);
}

}  // namespace flurry
