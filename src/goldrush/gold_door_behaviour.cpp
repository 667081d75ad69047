/*
 * Restores a boarded or open door from its saved state and, when the unlock comes, plays the
 * breaking of the boards. Unlocking records the open state at once and leaves the show to a timed
 * routine, which ends by turning on the doorway trigger. After that, the player's collider
 * entering the trigger swings the leaves.
 */
#include "goldrush/gold_door_behaviour.h"

#include "goldrush/gold_pathmanager.h"
#include "goldrush/gold_rush_manager.h"
#include "goldrush/player_cont.h"
#include "platform/particles.h"
#include "platform/routine.h"
#include "platform/tween.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
// Without a path manager the key falls back to 0, the same number path 0 uses.
int pathNumber(const Ref<GoldPathmanager>& p) { return p ? p->srNo : 0; }
}  // namespace

void GoldDoorBehaviour::Awake() {
  if (!GoldRushManager::isMonsterRun()) {
    const int state = MyPlayerPrefs::getObjectState(pathNumber(pathmanager));
    if (state == 0) {
      if (mainCollider) mainCollider->setEnabled(false);
      return;
    }
    // A saved value other than 0 or 1 leaves the door as the scene set it up.
    if (state != 1) return;
  }
  setOpen();
}

// Open: the doorway's trigger on, the boards gone.
void GoldDoorBehaviour::setOpen() {
  isOpen = true;
  if (mainCollider) {
    mainCollider->isTrigger = true;
    mainCollider->setEnabled(true);
  }
  if (wood1) wood1->SetActive(false);
  if (wood2) wood2->SetActive(false);
}

void GoldDoorBehaviour::OnTriggerEnter(Collider* other) {
  if (other && other->CompareTag(MyPlayerPrefs::playerTag)) swingLeaves();
}

void GoldDoorBehaviour::swingLeaves() {
  if (door1) Tween::localRotate(door1.get(), Vector3{0, -105, 0}, 0.5f).setEase(Ease::OutBack);
  if (door2) Tween::localRotate(door2.get(), Vector3{0, 105, 0}, 0.5f).setEase(Ease::OutBack);
}

void GoldDoorBehaviour::onUnlock() {
  ObjectsUnlock::onUnlock();
  // Saved before the routine starts, so the stored state does not depend on the animation reaching
  // its end.
  MyPlayerPrefs::setObjectState(pathNumber(pathmanager), 1);
  isOpen = true;
  startRoutine(breakBoards());
}

// A board splinters and drops away from the doorway; its collider stops blocking at once.
void GoldDoorBehaviour::breakBoard(GameObject* board, float side) {
  if (!board) return;
  for (Collider* c : board->GetComponents<Collider>()) c->setEnabled(false);
  Transform* t = board->transform();
  Tween::localMove(t, t->localPosition + Vector3{side * 0.8f, -2.2f, -0.6f}, 0.6f).setEase(Ease::InQuad);
  Tween::localRotate(t, Vector3{70, 0, side * 80}, 0.6f);
  Tween::scale(t, Vector3{}, 0.3f).setDelay(0.5f);
}

Routine GoldDoorBehaviour::breakBoards() {
  co_await seconds(0.4f);
  PlayerCont* runner = PlayerCont::instance.get();
  // Control stays off for the 1.0 s (0.3 + 0.7) in which the boards fall, and comes back once the
  // trigger is on.
  if (runner) runner->canControll = false;
  if (destroy) Particles::burst(destroy->position(), Color::hex(0xB07A45), 24, 5.0f, 0.8f);
  breakBoard(wood1.get(), -1.0f);
  co_await seconds(0.3f);
  breakBoard(wood2.get(), 1.0f);
  co_await seconds(0.7f);
  swingLeaves();
  if (mainCollider) {
    mainCollider->isTrigger = true;
    mainCollider->setEnabled(true);
  }
  // Looked up again because the runner may have gone during the waits.
  if ((runner = PlayerCont::instance.get())) runner->canControll = true;
}

}  // namespace flurry
