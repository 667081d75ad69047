/*
 * Moves a battery between its home spot, the runner's back and the ground. The runner's playerback
 * transform is the shared marker for the next free place in the pile: stacking raises it, and the
 * reset and reward methods lower it. Methods that measure the battery call solidCollider first,
 * and new tweens start only after the object's old ones are killed.
 */
#include "goldrush/gold_battery.h"

#include "goldrush/player_cont.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/trail_points.h"
#include "platform/tween.h"

namespace flurry {

void GoldBattery::Start() {
  // A home supplied beforehand is kept; otherwise the current scale and parent become what
  // resetBattery returns to.
  if (!homeGiven) {
    startScale = transform()->localScale;
    if (!parent) parent = transform()->parent();
  }
  colliderLength = 0.35f;
}

void GoldBattery::solidCollider() {
  if (!coll) return;
  coll->setEnabled(true);
  coll->isTrigger = false;
}

float GoldBattery::getEdgePos(BoxCollider* box) {
  if (!box) return 0.0f;
  Vector3 lo, hi;
  box->bounds(lo, hi);
  return hi.y - lo.y;
}

void GoldBattery::setBattery(PlayerCont* runner) {
  // Physics must let go, or gravity would pull the battery away from the pile.
  if (rb) {
    rb->useGravity = false;
    rb->isKinematic = true;
  }
  isCollected = true;
  canActiveMagnet = false;
  if (trailRenderer) {
    // A fresh streak from here, not one from the last jump.
    if (auto* t = trailRenderer->GetComponent<TrailPoints>()) t->clear();
    trailRenderer->SetActive(true);
  }
  solidCollider();
  stackBattery(runner);
}

void GoldBattery::stackBattery(PlayerCont* runner) {
  if (!runner || !runner->backBattery || !runner->playerback) return;
  transform()->SetParent(runner->backBattery.get(), true);
  Tween::kill(gameObject());
  Tween::scale(transform(), Vector3{0.5f, 0.5f, 0.5f}, 0.3f);
  Ref<GameObject> trail = trailRenderer;
  // The hop is in the pile's own space, so the battery lands on the pile wherever the runner went.
  Transform* t = transform();
  // Read after the reparenting, so both ends are in pile space, and before playerback is raised
  // for the next battery.
  const Vector3 from = t->localPosition, to = runner->playerback->localPosition;
  Tween::value(0.0f, 1.0f, 0.5f, [t, from, to](float k) {
    // A straight line plus a parabola that is zero at both ends and peaks at k = 0.5: 4 * 3 * 0.5
    // * 0.5 = 3 units up.
    t->localPosition = from + (to - from) * k + Vector3{0, 4.0f * 3.0f * k * (1.0f - k), 0};
  }, gameObject()).onComplete([trail] {
    if (trail) trail->SetActive(false);
  });
  Tween::localRotate(transform(), Vector3{}, 0.1f);
  runner->playerback->localPosition.y += getEdgePos(coll.get());
  if (coll) coll->setEnabled(false);
}

void GoldBattery::resetBattery(PlayerCont* runner) {
  solidCollider();
  // Measured before the scale drops to zero below, when the box would have no height left.
  if (runner && runner->playerback) runner->playerback->localPosition.y -= getEdgePos(coll.get());
  transform()->SetParent(parent.get(), true);
  transform()->setPosition(startPoint);
  transform()->setRotation(startRotation);
  Tween::kill(gameObject());
  transform()->localScale = {};
  gameObject()->SetActive(true);
  if (trailRenderer) trailRenderer->SetActive(false);
  Ref<GoldBattery> self(this);
  Tween::scale(transform(), startScale, 0.5f).setDelay(0.2f).setEase(Ease::InOutBack).onComplete([self] {
    if (!self) return;
    if (self->coll) self->coll->setEnabled(true);
    self->isCollected = false;
    self->canActiveMagnet = false;
  });
  // Off while the battery grows back; the tween's end, 0.7 s from now, enables it and clears
  // isCollected.
  if (coll) coll->setEnabled(false);
}

// Lowers the pile marker by this battery's height but leaves the battery itself where it is.
void GoldBattery::minusReward(PlayerCont* runner) {
  solidCollider();
  if (runner && runner->playerback) runner->playerback->localPosition.y -= getEdgePos(coll.get());
}

void GoldBattery::resetPoint(PlayerCont* runner) {
  // Uses the fixed 0.35 from Start rather than measuring the box.
  if (runner && runner->playerback) runner->playerback->localPosition.y -= colliderLength;
}

void GoldBattery::enemyHit(PlayerCont* runner) {
  solidCollider();
  transform()->SetParent(parent.get(), true);
  Tween::kill(gameObject());
  Tween::scale(transform(), startScale, 0.4f);
  startRoutine(knockOff(Ref<PlayerCont>(runner)));
}

Routine GoldBattery::knockOff(Ref<PlayerCont> runner) {
  co_await seconds(0.1f);
  if (rb) {
    // Has to come before the impulse, since a kinematic body ignores forces.
    rb->isKinematic = false;
    rb->useGravity = true;
  }
  co_await seconds(0.1f);
  const float k = float(Random::range(-1, 1));
  // One factor scales all three axes, so the push runs along a single diagonal.
  if (rb) rb->AddImpulse(Vector3{1, 1, 1} * k);
  knockedBy_ = runner;
  // A plain `this` capture: GCC 12 destroys a captured handle of a co_await temporary twice.
  co_await until([this] { return !knockedBy_ || !knockedBy_->isDead; });
}

}  // namespace flurry
