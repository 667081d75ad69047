/*
 * Draws a random value for the gate, serves the runner who enters it and changes the pile by that
 * value. A touch leads through serve, for good bars by way of the ad manager, to giveRewardVal,
 * which closes the bar and starts the routine that adds or removes batteries. Two flags guard
 * this: oneTime holds off repeated touches, while isPlayerHit marks the showing as paid until
 * setRandom opens a new one.
 */
#include "goldrush/gold_reward_video_bar.h"

#include "ads/max_ad_manager.h"
#include "extras/power_ups_manager.h"
#include "goldrush/gold_battery.h"
#include "goldrush/gold_rush_manager.h"
#include "goldrush/player_cont.h"
#include "platform/particles.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
void show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

void GoldRewardVideoBar::Awake() { instance = Ref<GoldRewardVideoBar>(this); }

void GoldRewardVideoBar::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void GoldRewardVideoBar::Start() { setRandom(); }

std::string GoldRewardVideoBar::label(int value, bool mult) {
  if (mult) return "X2";
  return (value < 0 ? "-" : "+") + std::to_string(value < 0 ? -value : value);
}

void GoldRewardVideoBar::setRandom() {
  isPlayerHit = false;
  if (mainCol) mainCol->setEnabled(true);
  // The draw runs from 0 to 99, so 0 to 25 gives a bad bar. The upper bound is left out below as
  // well: range(5, 10) yields 5 to 9.
  if (Random::range(0, 100) < 26) {
    show(negVal, true);
    show(positiveVal, false);
    giveVal = -Random::range(5, 10);
    isMult = false;
    isShowAd = false;
    show(adImage, false);
  } else {
    show(positiveVal, true);
    show(negVal, false);
    if (Random::range(0, 100) >= 86) {
      giveVal = Random::range(5, 10);
      isMult = false;
    } else {
      giveVal = 2;
      isMult = true;
    }
    show(adImage, true);
    isShowAd = true;
  }
  if (TextMesh) {
    TextMesh->text = label(giveVal, isMult);
    TextMesh->visible = true;
  }
}

void GoldRewardVideoBar::OnTriggerEnter(Collider* other) {
  // oneTime is set before the routine starts, so a second touch while a video is pending does not
  // ask for another.
  if (!other || other->isTrigger || !other->CompareTag(MyPlayerPrefs::playerTag) || oneTime || isPlayerHit) return;
  oneTime = true;
  startRoutine(serve());
}

void GoldRewardVideoBar::OnTriggerExit(Collider* other) {
  if (!other || !other->CompareTag(MyPlayerPrefs::playerTag)) return;
  invoke(1.5f, [this] { afterSomeTimeAgain(); });
}

Routine GoldRewardVideoBar::serve() {
  co_await nextFrame();
  // The reward may arrive after the bar is gone, so the callback holds a Ref and tests it instead
  // of using a bare this.
  Ref<GoldRewardVideoBar> self(this);
  auto pay = [self] {
    if (self) self->giveRewardVal();
  };
  // Bad bars never ask for a video.
  if (isShowAd) MaxAdManager::rewardedOrFree(pay);
  else pay();
}

void GoldRewardVideoBar::giveRewardVal() {
  // One payout per showing: a late video reward, or the ad layer's gold reward after the bar
  // has paid, pays nothing more.
  if (isPlayerHit) return;
  rewardGrantedSteps();
  // Set before either routine runs, so another call during their 0.1 s wait already finds the bar
  // paid.
  isPlayerHit = true;
  show(positiveVal, false);
  show(negVal, false);
  if (TextMesh) TextMesh->visible = false;
  show(adImage, false);
  if (hitSmoke) Particles::burst(hitSmoke->position(), giveVal < 0 ? Color::hex(0xEF5A4C) : Color::hex(0xFFD35C), 30, 5.0f, 0.9f);
  if (mainCol) mainCol->setEnabled(false);
  if (giveVal < 0) startRoutine(remove());
  else startRoutine(addditionalReward());
}

Routine GoldRewardVideoBar::addditionalReward() {
  co_await seconds(0.1f);
  PlayerCont* runner = PlayerCont::instance.get();
  // Fixed before the loop because the loop itself raises the count: a pile of 7 gets 7 copies and
  // ends at 14.
  const int n = !runner ? 0 : isMult ? std::max(0, runner->currentBatteryCollect) : giveVal;
  batts.assign(size_t(n), Ref<GoldBattery>());
  GoldRushManager* m = GoldRushManager::instance.get();
  Transform* home = m && m->tilesParent ? m->tilesParent.get() : nullptr;
  for (int i = 0; i < n; ++i) {
    // Fetched anew for each copy, since the runner can disappear during the frame between two of
    // them.
    runner = PlayerCont::instance.get();
    if (!runner || !templateBattery) break;
    GameObject* copy = Instantiate(templateBattery.get(), home);
    auto* b = copy->GetComponent<GoldBattery>();
    if (!b) break;
    // The copy's home is given now: read on its first frame it would be the pile it rides on.
    b->parent = home;
    b->startScale = templateBattery->transform()->localScale;
    b->homeGiven = true;
    copy->SetActive(true);
    copy->transform()->localScale = {1, 1, 1};
    b->setBattery(runner);
    // setBattery leaves counting and listing to its caller, so both are done here, keeping the
    // count in step with colBat.
    runner->currentBatteryCollect += 1;
    runner->colBat.push_back(Ref<GoldBattery>(b));
    batts[size_t(i)] = Ref<GoldBattery>(b);
    co_await nextFrame();
  }
}

Routine GoldRewardVideoBar::remove() {
  co_await seconds(0.1f);
  const int n = giveVal < 0 ? -giveVal : giveVal;
  for (int i = 0; i < n; ++i) {
    PlayerCont* runner = PlayerCont::instance.get();
    // Taking stops when the pile runs out: a -7 bar on a pile of 4 removes 4. There is no wait
    // inside the loop, so they all go in the same frame.
    if (!runner || runner->colBat.empty()) break;
    GoldBattery* b = runner->colBat.back().get();
    runner->colBat.pop_back();
    runner->currentBatteryCollect = std::max(0, runner->currentBatteryCollect - 1);
    if (!b) continue;
    // The pile top is lowered first, while the battery is still active on the pile, because the
    // step is its own collider's height.
    b->minusReward(runner);
    b->transform()->SetParent(nullptr, true);
    b->gameObject()->SetActive(false);
  }
}

}  // namespace flurry
