#include "race/quarn_manager.h"

#include <cmath>
#include <cstdio>

#include "ads/max_ad_manager.h"
#include "audio/sound_manager.h"
#include "platform/hasher.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render_world.h"
#include "platform/scene.h"
#include "race/race_context.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
void setActive(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
void setAdTimerRunning(bool on) {
  if (RaceContext* race = RaceContext::current(); race && race->setAdTimerRunning) race->setAdTimerRunning(on);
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
  chooseTime();
  RemainingTime = timeForThisLevel;
  writeLabel();
  startRoutine(customUpdate());
  startRoutine(Marker());
}

void QuarnManager::chooseTime() {
  MaxAdManager* ads = MaxAdManager::Instance.get();
  if (ads && ads->disableAllAds36) {
    timeForThisLevel = kNoAdsTime;
    return;
  }
  // The race's mode says whether it has a clock and how long it runs.
  RaceContext* race = RaceContext::current();
  if (race && race->rules().clockFactor > 0.0f) {
    const float t = race->clockSeconds ? race->clockSeconds() : 0.0f;
    if (t > 0) {
      timeForThisLevel = t;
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
  // A race already decided (a finish in this very step) keeps its result; the race holds the
  // freeze of the time-out.
  RaceContext* race = RaceContext::current();
  if (!race || !race->clockRanOut()) return;
  setActive(timeOutPanel.get(), true);
  isTimerRunning = false;
  setAdTimerRunning(false);
}

void QuarnManager::rewardedTime() {
  if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
  Ref<QuarnManager> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (QuarnManager* q = self.get()) q->addTime();
  });
}

void QuarnManager::addTime() {
  RaceContext* race = RaceContext::current();
  if (race && race->rewardGranted) race->rewardGranted();
  setActive(timeOutPanel.get(), false);
  RemainingTime = kRewardTime;
  // The label shows the new time at once rather than the old 00:00 for a second.
  writeLabel();
  if (race) race->clockRestarted();
  isTimerRunning = true;
  setAdTimerRunning(true);
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->canShowAd = true;
}

void QuarnManager::missOut() {
  if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
  RaceContext* race = RaceContext::current();
  if (MaxAdManager::adsServed() && race && race->showAdLoadingPanel) race->showAdLoadingPanel();
  if (race) race->releaseHolds();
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
