#include "lobby/move_coins.h"

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/tween.h"

namespace flurry {

void MoveCoins::Start() { startRoutine(launch()); }

Routine MoveCoins::launch() {
  co_await seconds(0.00001f);
  startMove = true;
  invoke(0.6f, [this] { Destroy(gameObject()); });
}

void MoveCoins::Update() {
  if (!startMove || !gameObject()->activeInHierarchy() || !target) return;
  // The last frame's tween gives way to this one rather than piling up.
  Tween::kill(transform());
  Tween::localMove(transform(), target->localPosition, 0.5f);
}

}  // namespace flurry
