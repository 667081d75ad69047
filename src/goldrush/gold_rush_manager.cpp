/*
 * Runs one visit to the yard, from scene wake to the load of the next scene. In a monster run
 * Awake starts the clock routine, whose last tick calls timeOut; a finished path goes from
 * onCompletePath through the fill tween and onCompleteFill to completeLevel. Both ends open a
 * panel with showPanel, which re-arms the rewardTaken_ flag that takeReward claims. The paths out
 * meet in leave(), where leaving_ makes the load happen once.
 */
#include "goldrush/gold_rush_manager.h"

#include <algorithm>
#include <cstdio>

#include "ads/max_ad_manager.h"
#include "audio/sound_manager.h"
#include "extras/power_ups_manager.h"
#include "flow/gameplay_ad_hooks.h"
#include "goldrush/buy_point.h"
#include "goldrush/gold_pathmanager.h"
#include "goldrush/player_cont.h"
#include "platform/analytics.h"
#include "platform/navigation.h"
#include "platform/prefs.h"
#include "platform/routine.h"
#include "platform/scene_loader.h"
#include "platform/tween.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
void show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
void buttonSound() {
  if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
}
// The run's own freezes: the pause panel (Pause, so the design's isPaused reads it) and the
// time-out panel.
void releaseHolds() {
  // Only a hold that is in force is released, so this can run on an exit where neither panel was
  // shown.
  for (Hold h : {Hold::Pause, Hold::GoldRushPanel})
    if (Time::isHeld(h)) Time::release(h);
}
}  // namespace

bool GoldRushManager::isMonsterRun() {
  if (GoldRushManager* m = instance.get()) return m->monsterRun;
  return PlayerPrefs::GetString(MyPlayerPrefs::previousMode, "") == MyPlayerPrefs::monsterMode;
}

// The fraction is cut, not rounded, and a negative value shows as zero: 75.9 gives "01:15" and
// -0.5 gives "00:00". Minutes wrap at 60, so 3600 also reads "00:00".
std::string GoldRushManager::clockText(float seconds) {
  const int whole = std::max(0, int(seconds));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", (whole / 60) % 60, whole % 60);
  return buf;
}

int GoldRushManager::timeOutReward(int carriedCount) { return carriedCount > 0 ? carriedCount : kEmptyTimeOutReward; }

int GoldRushManager::carried() const {
  const PlayerCont* p = playerCont.get();
  return p ? std::max(0, p->currentBatteryCollect) : 0;
}

void GoldRushManager::Awake() {
  instance = Ref<GoldRushManager>(this);
  if (!source) source = gameObject()->GetComponent<AudioSource>();
  // The first buy point of a gold run is always on offer; a monster run offers none.
  if (!monsterRun && !paths.empty() && paths[0] && paths[0]->buyPoint) {
    BuyPoint* first = paths[0]->buyPoint.get();
    // Only state 0 is raised to 1; a buy point with another stored state keeps it on a later
    // visit.
    if (MyPlayerPrefs::getBuyPointState(first->number()) == 0) {
      MyPlayerPrefs::setBuyPointState(first->number(), 1);
      first->gameObject()->SetActive(true);
    }
  }
  show(completePanel, false);
  show(timeOutPanel, false);
  show(goldRushUI, false);
  show(goldRushTimerObject, false);
  RemainingTime = GoldRushLevelTime;
  writeClock();
  if (timeFiller) timeFiller->fillAmount = 1.0f;
  show(Monsters, monsterRun);
  if (monsterRun) {
    // The monsters' mesh is built while the scene opens, as the race's is, not on their first step.
    Engine::current().system<Navigation>().ensureMesh();
    // The routine shows the HUD objects hidden above, so it must start after they are hidden and
    // the clock is reset.
    startRoutine(goldRushTimer());
  }
}

// The test for an empty path list matters because all_of is true for an empty list, which would
// end a gold run at once. Null entries count as finished.
void GoldRushManager::Start() {
  isLevelCompleted = false;
  Analytics::logEvent("Gold_Mode_Level_Start");
  // A yard whose paths are all built has nothing left to pay for: the way back shows at once.
  if (!monsterRun && !paths.empty() &&
      std::all_of(paths.begin(), paths.end(), [](const Ref<GoldPathmanager>& p) { return !p || p->finished(); })) {
    // A non-empty outcome makes playing() false from here on.
    outcome = "complete";
    showPanel(yardDonePanel);
    startRoutine(holdRunner());
    return;
  }
  if (hintText)
    hintText->text = monsterRun ? "Grab batteries before time runs out - dodge the monsters!"
                                : "Grab batteries, then stand still on a pad to open its door";
  if (hint) {
    show(hint, true);
    Ref<GameObject> h = hint;
    invoke(hintSeconds, [h] { show(h, false); });
  }
}

// The runner takes control on its own first frame, which may come after this one.
Routine GoldRushManager::holdRunner() {
  // PlayerCont::Start sets canControll to true, so a false written in this frame could be
  // overwritten.
  co_await nextFrame();
  if (PlayerCont* p = playerCont.get()) p->canControll = false;
}

void GoldRushManager::OnDestroy() {
  // Cleared only while it still points here, so the end of an old manager does not wipe the entry
  // of a newer one.
  if (instance.get() == this) instance = nullptr;
  releaseHolds();
}

void GoldRushManager::Update() {
  // shownCount_ starts at -1 and carried() is never below 0, so the first pass writes the text
  // even for a count of 0; after that it is rebuilt only on a change.
  if (!batteryCollectText || shownCount_ == carried()) return;
  shownCount_ = carried();
  batteryCollectText->text = std::to_string(shownCount_);
}

void GoldRushManager::writeClock() {
  if (timer) timer->text = clockText(RemainingTime);
}

// A length of 20 ends on the 20th tick. A length of 2.5 ends on the third, at -0.5, which is why
// the text and the bar are both clamped at zero.
Routine GoldRushManager::goldRushTimer() {
  show(goldRushUI, true);
  show(goldRushTimerObject, true);
  for (;;) {
    co_await seconds(1.0f);
    RemainingTime -= 1.0f;
    writeClock();
    if (timeFiller) timeFiller->fillAmount = GoldRushLevelTime > 0.0f ? std::max(0.0f, RemainingTime / GoldRushLevelTime) : 0.0f;
    if (RemainingTime <= 0.0f) {
      timeOut();
      co_return;
    }
  }
}

// The base reward is paid as the panel opens, not on a button, and is kept in reward for
// doubleRewardDone. With 12 carried that is 12 now and 24 after the video, 36 in all; with none it
// is 5 and then 10.
void GoldRushManager::timeOut() {
  show(goldRushTimerObject, false);
  isLevelCompleted = true;
  outcome = "timeout";
  if (MaxAdManager::adsServed() && GameplayAdHooks::showAdLoadingPanel) GameplayAdHooks::showAdLoadingPanel();
  showPanel(timeOutPanel);
  reward = timeOutReward(carried());
  if (goldCollected) goldCollected->text = std::to_string(reward);
  MyPlayerPrefs::addCoins(reward);
  Time::hold(Hold::GoldRushPanel);
}

// A panel's reward buttons pay once per showing of it.
void GoldRushManager::showPanel(const Ref<GameObject>& panel) {
  rewardTaken_ = false;
  show(panel, true);
}

// Tests and claims in one step, so only the first caller after a showPanel gets true. Call it
// before adding a button's coins.
bool GoldRushManager::takeReward() {
  if (rewardTaken_ || leaving_) return false;
  rewardTaken_ = true;
  return true;
}

void GoldRushManager::pickBattery() {
  if (source && pickUp) source->PlayOneShot(pickUp);
}

void GoldRushManager::doubleReward() {
  buttonSound();
  // This only spares a pointless video. The reward is claimed in the callback, so a press whose
  // callback does not come leaves the panel still able to pay.
  if (rewardTaken_ || leaving_) return;
  Ref<GoldRushManager> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (self) self->doubleRewardDone();
  });
}

void GoldRushManager::doubleRewardDone() {
  if (!takeReward()) return;
  rewardGrantedSteps();
  MyPlayerPrefs::addCoins(2 * reward);
  leave();
}

void GoldRushManager::doubleRewardClicked() {
  buttonSound();
  if (rewardTaken_ || leaving_) return;
  startRoutine(setTarget());
  Ref<GoldRushManager> self(this);
  MaxAdManager::rewardedOrFree([self] {
    if (self) self->giveDoubleReward();
  });
}

void GoldRushManager::giveDoubleReward() {
  if (!takeReward()) return;
  rewardGrantedSteps();
  MyPlayerPrefs::addCoins(kCompleteDouble);
  leave();
}

void GoldRushManager::noThanksClicked() {
  buttonSound();
  startRoutine(setTarget());
  // A press that finds the reward already taken adds nothing but still leaves.
  if (takeReward()) MyPlayerPrefs::addCoins(kCompleteReward);
  leave();
}

// The button is tested again after the wait, as it may be gone by then. If the reward was paid in
// those two seconds it stays off.
Routine GoldRushManager::setTarget() {
  Ref<Button> b = doublRewardButton;
  if (b) b->interactable = false;
  co_await realtime(2.0f);
  if (b && !rewardTaken_) b->interactable = true;
}

void GoldRushManager::onCompleteFill() { startRoutine(completeLevel()); }

Routine GoldRushManager::completeLevel() {
  co_await seconds(0.1f);
  show(completePanel, false);
  showPanel(levelComplete);
  if (MaxAdManager::adsServed() && GameplayAdHooks::showAdLoadingPanel) GameplayAdHooks::showAdLoadingPanel();
}

// The fill takes 1.2 s and completeLevel waits 0.1 s more, so the reward panel follows about 1.3 s
// after the path is finished. Without a fill image the callback runs directly, or the run would
// stay on this panel.
void GoldRushManager::onCompletePath() {
  if (PlayerCont* p = playerCont.get()) p->canControll = false;
  outcome = "complete";
  show(completePanel, true);
  Ref<GoldRushManager> self(this);
  auto full = [self] {
    if (self) self->onCompleteFill();
  };
  if (Image* fill = completeFill.get()) {
    fill->fillAmount = 0.0f;
    Ref<Image> f = completeFill;
    Tween::value(0.0f, 1.0f, 1.2f, [f](float v) {
      if (f) f->fillAmount = v;
    }, fill).setEase(Ease::OutQuad).onComplete(full);
  } else {
    full();
  }
}

void GoldRushManager::exitGold() {
  buttonSound();
  leave();
}

void GoldRushManager::Home() { leave(); }

void GoldRushManager::pause() {
  // A pause during the exit would put back a hold that leave() has already let go.
  if (leaving_) return;
  buttonSound();
  if (GameplayAdHooks::showAdLoadingPanel) GameplayAdHooks::showAdLoadingPanel();
  show(pausePanel, true);
  Time::hold(Hold::Pause);
  if (!monsterRun && GameplayAdHooks::setTimerRunning) GameplayAdHooks::setTimerRunning(false);
}

void GoldRushManager::Resume() {
  buttonSound();
  show(pausePanel, false);
  // The time-out panel keeps its own freeze.
  if (Time::isHeld(Hold::Pause)) Time::release(Hold::Pause);
  // Mirrors pause(), so a monster run does not start a timer it did not stop.
  if (!monsterRun && GameplayAdHooks::setTimerRunning) GameplayAdHooks::setTimerRunning(true);
}

void GoldRushManager::leave() {
  if (leaving_) return;
  // Set before the load, so a second call returns above. It also makes takeReward refuse, so a
  // reward must be claimed before leave() is called.
  leaving_ = true;
  if (PlayerCont* p = playerCont.get()) p->canControll = false;
  // The loader's bar and fade run through a freeze, but the race behind it must not open
  // frozen: the run's holds go first.
  releaseHolds();
  SceneLoader::load(MyPlayerPrefs::gameplay);
}

}  // namespace flurry
