#include "state/level_manager.h"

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
    const int pick = bossLayoutRequest >= 0 && bossLayoutRequest < n ? bossLayoutRequest : Random::range(0, n);
    if (bossLayoutRequest >= n) Log::error("level manager: no Boss layout " + std::to_string(bossLayoutRequest) + " of " + std::to_string(n));
    currentLevel = transform()->child(pick)->gameObject()->GetComponent<LevelBehaiour>();
  } else if (mode != RaceMode::Hurdles) {
    if (!normalLevel) {
      Log::error("level manager '" + gameObject()->name + "': no normal layout");
      return;
    }
    currentLevel = normalLevel->GetComponent<LevelBehaiour>();
    normalLevel->SetActive(true);
  } else {
    const int id = MyPlayerPrefs::getHurdlesLevel();
    if (id < 0 || id >= int(Levels.size()) || !Levels[size_t(id)]) {
      Log::error("level manager '" + gameObject()->name + "': no Hurdles layout " + std::to_string(id) + " of " +
                 std::to_string(Levels.size()));
      return;
    }
    currentLevel = Levels[size_t(id)]->GetComponent<LevelBehaiour>();
  }
  if (!currentLevel) Log::error("level manager '" + gameObject()->name + "': the chosen layout has no LevelBehaiour");
}

}  // namespace flurry
