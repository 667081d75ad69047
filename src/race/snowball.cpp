#include "race/snowball.h"

#include <algorithm>

#include "platform/physics.h"
#include "platform/time.h"

namespace flurry {

float Snowball::snow() const { return trailRenderer ? trailRenderer->totalLengthDrawn : 0.0f; }

void Snowball::growBall() {
  if (!ballScaler || ballScaler->localScale.x > maxBallScale) return;
  moveToBallScale = std::min(snow() * kBallPerSnow * sizeFactor, maxBallScale);
  moveToBall += (moveToBallScale - moveToBall) * std::clamp(scaleSpeed * Time::fixedDeltaTime, 0.0f, 1.0f);
  ballLocalScale = {moveToBall, moveToBall, moveToBall};
  ballScaler->localScale = ballLocalScale;
  currentBallScale = moveToBall;
}

void Snowball::updateBallScaler() {
  moveToBall = std::min(maxBallScale, snow() * kBallPerSnow);
  ballLocalScale = {moveToBall, moveToBall, moveToBall};
  if (ballScaler) ballScaler->localScale = ballLocalScale;
  currentBallScale = moveToBall;
}

SnowSpend Snowball::spendSnow(Transform* ramp, float step) {
  SnowTrail* trail = trailRenderer.get();
  if (!trail || trail->totalLengthDrawn <= 0.0f) return SnowSpend::Empty;
  if (!ramp) return SnowSpend::NoRamp;
  ramp->localScale.z += step;
  trail->totalLengthDrawn -= step;
  if (trail->totalLengthDrawn >= 0.0f) return SnowSpend::Spent;
  trail->totalLengthDrawn = 0.0f;
  return SnowSpend::RanDry;
}

void Snowball::forgetSize() {
  moveToBall = moveToBallScale = currentBallScale = 0.0f;
  ballLocalScale = {};
}

Routine Snowball::knockDown(std::function<void()> fall, std::function<void()> getUp) {
  isDead = true;
  fall();
  setSolid(false);
  if (trailRenderer) trailRenderer->totalLengthDrawn = 0.0f;
  if (ballScaler) ballScaler->localScale = {};
  co_await seconds(kDownSeconds);

  getUp();
  isDead = false;
  invincible = true;
  if (shield) shield->SetActive(true);
  co_await seconds(kShieldSeconds);

  if (shield) shield->SetActive(false);
  invincible = false;
  setSolid(true);
}

void Snowball::setSolid(bool solid) {
  if (bodyCollider) bodyCollider->isTrigger = !solid;
}

void Snowball::keepBallInside(Transform* body, Transform* ball) {
  // A scaler handed to the win ball's roll is no longer the racer's to place.
  if (!ballScaler || !ball || !body || ballScaler->parent() != body) return;
  if (!haveBallRest_) ballRest_ = ballScaler->localPosition, haveBallRest_ = true;
  ballScaler->localPosition = ballRest_;
  const Vector3 centre = ball->position();
  const float radius = 0.5f * ball->lossyScale().x;
  if (radius < 0.05f) return;
  // Each wall keeps the ball on the racer's side of it: the ball's far edge stops at the wall's
  // near face, however far the ball reached in (or through).
  const Vector3 from = body->position();
  Vector3 push{};
  // Looked for round the ball as far out as the racer stands, so a wall the ball has passed
  // right through is found too.
  const float reach = radius + Vector3{centre.x - from.x, 0.0f, centre.z - from.z}.magnitude();
  for (Collider* c : Physics::OverlapSphere(centre, reach)) {
    if (!c || c->isTrigger || c->walkable || !c->isStatic || c->transform()->IsChildOf(body)) continue;
    Vector3 lo, hi;
    c->bounds(lo, hi);
    // Only what stands beside the ball: a box under it (a step, a ramp) is ground.
    if (hi.y < centre.y - radius * 0.5f || lo.y > centre.y + radius) continue;
    const bool acrossX = centre.z > lo.z - radius && centre.z < hi.z + radius;  // it spans the ball's z
    const bool acrossZ = centre.x > lo.x - radius && centre.x < hi.x + radius;
    float dx = 0.0f, dz = 0.0f;
    bool sideX = false, sideZ = false;
    if (acrossX && from.x <= lo.x) dx = std::min(0.0f, lo.x - radius - centre.x), sideX = true;
    else if (acrossX && from.x >= hi.x) dx = std::max(0.0f, hi.x + radius - centre.x), sideX = true;
    if (acrossZ && from.z <= lo.z) dz = std::min(0.0f, lo.z - radius - centre.z), sideZ = true;
    else if (acrossZ && from.z >= hi.z) dz = std::max(0.0f, hi.z + radius - centre.z), sideZ = true;
    if (!sideX && !sideZ) continue;
    // Beside the wall along one axis only: that axis; past a corner: the smaller way out.
    if (sideX && sideZ) {
      if (std::fabs(dx) <= std::fabs(dz)) dz = 0.0f;
      else dx = 0.0f;
    }
    if (std::fabs(dx) > std::fabs(push.x)) push.x = dx;
    if (std::fabs(dz) > std::fabs(push.z)) push.z = dz;
  }
  if (push.sqrMagnitude() > 1e-8f) ballScaler->setPosition(ballScaler->position() + push);
}

}  // namespace flurry
