/*
 * Shows a path as unbuilt or built from its saved value, then reveals one step per updatePath
 * call. The call that shows the last step saves the path, raises the flag and starts the delayed
 * report to the run manager.
 */
#include "goldrush/gold_pathmanager.h"

#include "goldrush/gold_rush_manager.h"
#include "platform/analytics.h"
#include "platform/routine.h"
#include "platform/tween.h"
#include "state/my_player_prefs.h"

namespace flurry {

void GoldPathmanager::Awake() {
  if (!GoldRushManager::isMonsterRun()) {
    const int state = MyPlayerPrefs::getPathVal(srNo);
    if (state == 0) {
      setAllPath(false);
      return;
    }
    if (state != 1) return;
  }
  setAllPath(true);
  raiseFlag();
}

void GoldPathmanager::showStep(int i, bool built) {
  MeshRenderer* r = meshes[size_t(i)].get();
  if (!r) return;
  r->setEnabled(built);
  if (Transform* marker = r->transform()->childCount() > 0 ? r->transform()->child(0) : nullptr)
    marker->gameObject()->SetActive(!built);
  // The guard works opposite to the renderer, solid while the step is missing. The bounds check
  // lets the guard list be shorter than the step list.
  if (i < int(guards.size()) && guards[size_t(i)]) guards[size_t(i)]->setEnabled(!built);
}

void GoldPathmanager::setAllPath(bool built) {
  for (int i = 0; i < int(meshes.size()); ++i) showStep(i, built);
}

bool GoldPathmanager::finished() const {
  if (!GoldRushManager::isMonsterRun()) return MyPlayerPrefs::getPathVal(srNo) == 1;
  return true;
}

void GoldPathmanager::raiseFlag() {
  if (!unlockObject) return;
  Tween::kill(unlockObject.get());
  Tween::scale(unlockObject.get(), Vector3{1, 1, 1}, 0.6f).setEase(Ease::OutBack);
}

void GoldPathmanager::updatePath() {
  if (MyPlayerPrefs::getPathVal(srNo) == 1 || meshes.empty()) return;
  if (currentPath >= 0 && currentPath < int(meshes.size())) showStep(currentPath, true);
  currentPath += 1;
  // With 3 steps, the first two calls return here. The third shows step 2, counts up to 3, is set
  // back to the last index, 2, and finishes the path.
  if (currentPath < int(meshes.size())) return;
  currentPath = int(meshes.size()) - 1;
  MyPlayerPrefs::setPathVal(srNo, 1);
  completedNow = true;
  raiseFlag();
  startRoutine(waitComplete());
}

Routine GoldPathmanager::waitComplete() {
  Analytics::logEvent("Gold_Mode_Level_Complete");
  co_await seconds(0.8f);
  if (GoldRushManager* m = GoldRushManager::instance.get()) m->onCompletePath();
}

}  // namespace flurry
