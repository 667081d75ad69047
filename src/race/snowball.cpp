#include "race/snowball.h"

#include <algorithm>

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

}  // namespace flurry
