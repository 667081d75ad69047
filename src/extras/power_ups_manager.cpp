#include "extras/power_ups_manager.h"

#include <cstdio>

#include "ads/max_ad_manager.h"
#include "audio/sound_manager.h"
#include "flow/demo_toast.h"
#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "platform/creature_ai.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene_loader.h"
#include "platform/toast.h"
#include "race/player_controller.h"
#include "state/my_player_prefs.h"
#include "state/race_request.h"

namespace flurry {

namespace {
void show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
void buttonSound() {
  if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
}
}  // namespace

bool tutorialWon() { return PlayerPrefs::GetInt(MyPlayerPrefs::Tutorial, 0) == 1; }

void rewardGrantedSteps() {
  if (DemoToast* t = DemoToast::instance.get()) t->ShowToastMessage(GameManager::kRewardGranted);
  else Toast::show(GameManager::kRewardGranted);
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->canShowAd = true;
}

// ---------------------------------------------------------------------------------------------
// The race scene opens

void PowerUpsManager::Start() {
  show(timeOutPanel, false);
  show(goldRushUI, false);
  show(goldRushTimerObject, false);
  RemainingTime = GoldRushLevelTime;
  if (timer) {
    char buf[16];
    const int whole = int(RemainingTime);
    std::snprintf(buf, sizeof buf, "%02d:%02d", (whole / 60) % 60, whole % 60);
    timer->text = buf;
  }
  if (timeFiller) timeFiller->fillAmount = 1.0f;

  GamePlayManager* gm = GamePlayManager::instance.get();
  ai.clear();
  animals.clear();
  if (gm) {
    for (const Ref<GameObject>& bot : gm->ai)
      if (NavMeshAgent* a = bot ? bot->GetComponent<NavMeshAgent>() : nullptr) {
        // A new player's first race is against bots at half pace.
        if (!tutorialWon()) a->speed *= 0.5f;
        ai.push_back(a);
      }
    for (const Ref<GameObject>& animal : gm->animals)
      if (CreatureAI* c = animal ? animal->GetComponent<CreatureAI>() : nullptr) animals.push_back(c);
  }
  offers();
  if (!tutorialWon()) show(adimageScaleButton, false);
}

// Offers are for a normal race after the tutorial; the very first such race has none, and
// neither has the race that introduces the Hurdles mode.
void PowerUpsManager::offers() {
  GamePlayManager* gm = GamePlayManager::instance.get();
  if (!gm || !gm->race || gm->race->mode != RaceMode::Main || !tutorialWon()) return;
  if (!PlayerPrefs::HasKey(MyPlayerPrefs::FirstTime)) {
    PlayerPrefs::SetString(MyPlayerPrefs::FirstTime, "true");
    return;
  }
  if (MyPlayerPrefs::getSelectedLevel() == 1 && PlayerPrefs::GetInt(MyPlayerPrefs::HurdleIntroduced, 0) == 0) return;
  const std::string previous = PlayerPrefs::GetString(MyPlayerPrefs::previousMode, "");
  if (!previous.empty()) {
    // After a bonus run the next normal race offers the same family again.
    if (previous == MyPlayerPrefs::goldMode || previous == MyPlayerPrefs::bossMode) {
      show(bonusLevelPanel, true);
      PlayerPrefs::SetString(MyPlayerPrefs::previousMode, "");
    } else if (previous == MyPlayerPrefs::monsterMode) {
      show(rewardedLevelPanel, true);
      PlayerPrefs::SetString(MyPlayerPrefs::previousMode, "");
    }
  } else if (counter == 0) {
    show(bonusLevelPanel, true);
    counter = 1;
  } else {
    show(rewardedLevelPanel, true);
    counter = 0;
  }
  offerShop();
}

// The second opening with offers always shows the shop; from the third on it never shows twice
// in a row.
void PowerUpsManager::offerShop() {
  GamePlayManager* gm = GamePlayManager::instance.get();
  shopCounter += 1;
  if (shopCounter == 2) {
    if (gm) gm->openShop();
    shopDisplayed = true;
  } else if (shopCounter >= 3) {
    if (shopDisplayed) {
      shopDisplayed = false;
    } else if (Random::range(0, 2) == 1) {
      if (gm) gm->openShop();
      shopDisplayed = true;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Offer panels

// An offer is taken behind a video; its `done` step runs once the video has been watched.
void PowerUpsManager::acceptOffer(void (PowerUpsManager::*done)()) {
  buttonSound();
  Ref<PowerUpsManager> self(this);
  MaxAdManager::rewardedOrFree([self, done] {
    if (PowerUpsManager* p = self.get()) (p->*done)();
  });
}

void PowerUpsManager::acceptBonusLevel() { acceptOffer(&PowerUpsManager::acceptBonusDone); }
void PowerUpsManager::acceptBossLevel() { acceptOffer(&PowerUpsManager::acceptBossDone); }
void PowerUpsManager::acceptMonsterLevel() { acceptOffer(&PowerUpsManager::acceptMonsterDone); }

void PowerUpsManager::acceptBonusDone() {
  rewardGrantedSteps();
  PlayerPrefs::SetString(MyPlayerPrefs::previousMode, MyPlayerPrefs::goldMode);
  RaceRequest::open({RaceMode::GoldRush});
  SceneLoader::load("GoldRush");
}

void PowerUpsManager::acceptBossDone() {
  rewardGrantedSteps();
  RaceRequest::open({RaceMode::Boss});
  PlayerPrefs::SetString(MyPlayerPrefs::previousMode, MyPlayerPrefs::bossMode);
  if (GamePlayManager* gm = GamePlayManager::instance.get()) gm->Home();
}

void PowerUpsManager::acceptMonsterDone() {
  rewardGrantedSteps();
  RaceRequest::open({RaceMode::Monster});
  PlayerPrefs::SetString(MyPlayerPrefs::previousMode, MyPlayerPrefs::monsterMode);
  SceneLoader::load("GoldRush");
}

void PowerUpsManager::closeBonusLevel() {
  buttonSound();
  show(bonusLevelPanel, false);
}

void PowerUpsManager::closeRewardedLevel() {
  buttonSound();
  show(rewardedLevelPanel, false);
}

// ---------------------------------------------------------------------------------------------
// The bigger-ball start

void PowerUpsManager::startRewarded() { scaleUp(); }

void PowerUpsManager::scaleUp() {
  Ref<PowerUpsManager> self(this);
  auto done = [self] {
    if (self) self->scaleUpDone();
  };
  if (!tutorialWon()) done();
  else MaxAdManager::rewardedOrFree(done);
}

void PowerUpsManager::scaleUpDone() {
  rewardGrantedSteps();
  GamePlayManager* gm = GamePlayManager::instance.get();
  if (!gm) return;
  const int who = MyPlayerPrefs::getSelectedPlayer();
  if (who >= 0 && who < int(gm->playerController.size()))
    if (PLayerController* p = gm->playerController[size_t(who)].get()) {
      if (p->trailRenderer) p->trailRenderer->totalLengthDrawn += 0.2f;
      p->updateBallScaler();
    }
  if (!gm->raceStarted) gm->startGameplay();
}

// ---------------------------------------------------------------------------------------------
// Slow-downs

void PowerUpsManager::slowDown() {
  rewardGrantedSteps();
  // The race itself says whether animals or bots are racing: a stored offer mode may be left
  // over from a Boss offer that was never played.
  GamePlayManager* gm = GamePlayManager::instance.get();
  const bool boss = gm && gm->race && gm->race->mode == RaceMode::Boss;
  startRoutine(boss ? animalSlowDown() : botSlowDown());
}

// Each bot gets back the pace it had (its level sets it) when the last slow-down under way
// ends, so slow-downs leave a race as they found it.
Routine PowerUpsManager::botSlowDown() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->canShowAd = true;
  if (slowing_++ == 0) {
    paceBefore_.clear();
    for (const Ref<NavMeshAgent>& a : ai) paceBefore_.push_back(a ? a->speed : kBotSpeed);
  }
  for (const Ref<NavMeshAgent>& a : ai)
    if (a) a->speed = kSlowSpeed;
  co_await seconds(slowDownTime);
  if (--slowing_ > 0) co_return;
  for (std::size_t i = 0; i < ai.size() && i < paceBefore_.size(); ++i)
    if (ai[i]) ai[i]->speed = paceBefore_[i];
}

Routine PowerUpsManager::animalSlowDown() {
  if (MaxAdManager* ads = MaxAdManager::Instance.get()) ads->canShowAd = true;
  for (const Ref<CreatureAI>& c : animals)
    if (c) c->walkingSpeed *= 0.5f, c->runningSpeed *= 0.5f;
  co_await seconds(slowDownTime);
  for (const Ref<CreatureAI>& c : animals)
    if (c) c->walkingSpeed *= 2.0f, c->runningSpeed *= 2.0f;
}

}  // namespace flurry
