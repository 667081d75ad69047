/*
 * Hooks the win ball's path so that a marker crossing shrinks the ball and sets off the confetti.
 * Start hands a callback to listenToMarkers, which attaches it to the first trigger group. The
 * player is looked up at each crossing, so one created after Start is still found.
 */
#include "flow/level_complete_anim.h"

#include <string>

#include "flow/game_play_manager.h"
#include "platform/log.h"
#include "platform/rendering.h"
#include "race/player_controller.h"

namespace flurry {

void LevelCompleteAnim::listenToMarkers(SplineComputer* path, const char* who, std::function<void()> onMarker) {
  if (!path || path->triggerGroups.empty()) {
    Log::error(std::string(who) + ": the end path has no markers; the win ball will not shrink");
    return;
  }
  for (SplineTrigger& t : path->triggerGroups.front().triggers) t.AddListener([onMarker](SplineFollower*) { onMarker(); });
}

void LevelCompleteAnim::shrinkPlayerBall() {
  PLayerController* p = nullptr;
  if (GamePlayManager* gm = GamePlayManager::instance.get())
    if (gm->currentPlayer >= 0 && gm->currentPlayer < int(gm->playerController.size()))
      p = gm->playerController[size_t(gm->currentPlayer)].get();
  // Also reached when the manager's index is out of range or its entry is empty.
  if (!p) p = PLayerController::instance.get();
  if (p) p->reduceBall();
}

void LevelCompleteAnim::Start() {
  Ref<LevelCompleteAnim> self(this);
  // The handle lets the ball shrink even after this component is gone; just the confetti is
  // dropped.
  listenToMarkers(splinePath.get(), "LevelCompleteAnim", [self] {
    shrinkPlayerBall();
    LevelCompleteAnim* anim = self.get();
    if (!anim) return;
    for (Ref<GameObject>& spot : anim->particlesystem) {
      if (!spot) continue;
      Color c = Color::hex(0xFFD35C);
      if (auto* r = spot->GetComponent<MeshRenderer>()) c = r->material.color;
      Particles::burst(spot->transform()->position(), c, 30, 5.0f, 1.2f);
    }
  });
}

}  // namespace flurry
