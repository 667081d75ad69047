/*
 * Chooses the layout to race on from the pending request, the scene's own lists and the stored
 * Hurdles level. Awake publishes the instance before choosing. Each mode either finds a
 * LevelBehaiour or logs why not, so code that uses currentLevel must expect null after a failed
 * choice.
 */
#include "state/level_manager.h"

#include <algorithm>

#include "state/race_request.h"
#include "platform/log.h"
#include "platform/random.h"
#include "state/my_player_prefs.h"

namespace flurry {

void LevelManager::Awake() {
  instance = this;
  if (finishCam) finishCam->SetActive(false);
  setLevel();
}

void LevelManager::setLevel() {
  // Cleared first, so the early returns below leave null and not the layout of an earlier call.
  currentLevel = nullptr;
  const std::optional<RaceRequest>& asked = RaceRequest::pending();
  const RaceMode mode = asked ? asked->mode : RaceMode::Main;
  const int bossLayoutRequest = asked ? asked->layout : -1;
  if (mode == RaceMode::Boss) {
    const int n = transform()->childCount();
    if (n == 0) {
      Log::error("level manager '" + gameObject()->name + "': Boss race asked for, but it holds no layouts");
      return;
    }
    // With three layouts, a request of 1 takes child 1, while -1 or 3 draws one at random; only
    // the 3 is also logged, as -1 simply names no layout.
    const int pick = bossLayoutRequest >= 0 && bossLayoutRequest < n ? bossLayoutRequest : Random::range(0, n);
    if (bossLayoutRequest >= n) Log::error("level manager: no Boss layout " + std::to_string(bossLayoutRequest) + " of " + std::to_string(n));
    currentLevel = transform()->child(pick)->gameObject()->GetComponent<LevelBehaiour>();
  } else if (mode != RaceMode::Hurdles) {
    if (!normalLevel) {
      Log::error("level manager '" + gameObject()->name + "': no normal layout");
      return;
    }
    currentLevel = normalLevel->GetComponent<LevelBehaiour>();
    // Of the three branches, only this one activates its layout.
    normalLevel->SetActive(true);
  } else {
    const int n = int(Levels.size());
    if (n == 0) {
      Log::error("level manager '" + gameObject()->name + "': Hurdles race asked for, but it holds no layouts");
      return;
    }
    // A stored number from an older list (or edited by hand) still opens a layout.
    const int stored = MyPlayerPrefs::getHurdlesLevel();
    // std::clamp needs its upper limit not below the lower one, which the n == 0 return above
    // ensures. With six layouts, a stored 9 races layout 5.
    const int id = std::clamp(stored, 0, n - 1);
    if (id != stored)
      Log::error("level manager '" + gameObject()->name + "': no Hurdles layout " + std::to_string(stored) + " of " +
                 std::to_string(n) + "; racing layout " + std::to_string(id));
    if (!Levels[size_t(id)]) {
      Log::error("level manager '" + gameObject()->name + "': Hurdles layout " + std::to_string(id) + " is gone");
      return;
    }
    currentLevel = Levels[size_t(id)]->GetComponent<LevelBehaiour>();
  }
  if (!currentLevel) Log::error("level manager '" + gameObject()->name + "': the chosen layout has no LevelBehaiour");
}

}  // namespace flurry
