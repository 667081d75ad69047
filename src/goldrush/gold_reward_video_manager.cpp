#include "goldrush/gold_reward_video_manager.h"

#include "goldrush/gold_reward_video_bar.h"
#include "goldrush/player_cont.h"
#include "platform/random.h"
#include "platform/routine.h"

namespace flurry {

void GoldRewardVideoManager::Start() { startRoutine(placer()); }

void GoldRewardVideoManager::place() {
  GoldRewardVideoBar* b = bar.get();
  if (!b || randomPos.empty()) return;
  if (Transform* spot = randomPos[size_t(Random::range(0, int(randomPos.size())))].get())
    b->transform()->setPosition(spot->position());
  b->gameObject()->SetActive(true);
}

Routine GoldRewardVideoManager::placer() {
  place();
  co_await nextFrame();
  while (bar) {
    // Only trivially copied captures in a co_await expression: GCC 12 destroys such temporaries
    // twice.
    co_await until([this] { return !bar || bar->isPlayerHit; });
    if (!bar) break;
    co_await seconds(respawnSeconds);
    if (!bar) break;
    bar->setRandom();
    place();
  }
}

GoldRewardVideoBar* GoldRewardVideoManager::goodBar() {
  GoldRewardVideoBar* b = GoldRewardVideoBar::instance.get();
  if (!b || b->isPlayerHit || !b->isShowAd || !b->isActiveAndEnabled()) return nullptr;
  return b;
}

GoldRewardVideoBar* GoldRewardVideoManager::offer() {
  GoldRewardVideoBar* b = goodBar();
  // Twice an empty pile is nothing: the bar waits for a runner who carries some.
  const PlayerCont* runner = PlayerCont::instance.get();
  if (b && b->isMult && (!runner || runner->currentBatteryCollect <= 0)) return nullptr;
  return b;
}

bool GoldRewardVideoManager::grant() {
  GoldRewardVideoBar* b = offer();
  if (!b) return false;
  b->giveRewardVal();
  return true;
}

}  // namespace flurry
