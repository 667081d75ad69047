#include "race/lift_manager.h"

#include "audio/sound_manager.h"
#include "platform/tween.h"

namespace flurry {

namespace {

// A tween of a transform's local y, tied to the transform's life.
Tween localMoveY(Transform* t, float to, float duration) {
  return Tween::to([t] { return t->localPosition.y; }, [t](float y) { t->localPosition.y = y; }, to, duration, t);
}

}  // namespace

void LiftManager::fadeEnterDoor(float alpha) {
  Transform* door = enterDoor.get();
  MeshRenderer* r = door ? door->gameObject()->GetComponent<MeshRenderer>() : nullptr;
  if (!r) return;
  Ref<MeshRenderer> look = r;
  Tween::to([look] { return look ? look->material.color.a : 1.0f; },
            [look](float a) { if (look) look->material.color.a = a; }, alpha, 0.3f, r)
      .setDelay(0.2f);
}

void LiftManager::carry(Transform* racer) {
  if (playerStopPos) racer->SetParent(playerStopPos.get());
  // Only the player's camera looks through the door; a bot's ride is seen from afar.
  if (racer->gameObject()->CompareTag("Player")) {
    fadeEnterDoor(0.3f);
    if (SoundManager* s = SoundManager::instance.get()) s->PlaySound(s->lift);
  }

  Ref<LiftManager> self = this;
  Ref<Transform> rider = racer;
  // Each step of the chain goes on even when a piece of the cabin is missing, so the racer is
  // always delivered.
  auto stepOut = [self, rider] {
    if (!self || !rider) return;
    self->fadeEnterDoor(1.0f);
    Vector3 to = self->liftEndPoint ? self->liftEndPoint->position() : rider->position();
    Tween::move(rider.get(), to, 0.5f).onComplete([self, rider] {
      if (self && rider) self->startMoving(rider.get());
    });
  };
  auto openExit = [self, stepOut] {
    if (!self) return;
    if (self->exitDoor) localMoveY(self->exitDoor.get(), kExitDoorOpenY, 0.5f).onComplete(stepOut);
    else stepOut();
  };
  auto rise = [self, openExit] {
    if (!self) return;
    if (self->liftMoveable) localMoveY(self->liftMoveable.get(), kCabinTopY, 1.0f).onComplete(openExit);
    else openExit();
  };
  if (enterDoor) localMoveY(enterDoor.get(), kEnterDoorClosedY, 0.5f).onComplete(rise);
  else rise();
}

void LiftManager::startMoving(Transform* racer) {
  if (!racer) return;
  const bool player = racer->gameObject()->CompareTag("Player");
  RampRide::startMoving(racer);
  if (player)
    if (SoundManager* s = SoundManager::instance.get()) s->PlaySound(s->cheer);
}

}  // namespace flurry
