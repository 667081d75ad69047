#include "platform/walker.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace flurry {

namespace {
// Keeps the capsule pressed onto the floor so a seam between tiles does not start a fall.
constexpr float kGroundPush = 1.0f;
}  // namespace

Vector3 Walker::directionFor(float h, float v, float viewYawDegrees) {
  if (Joystick::isStanding(h, v)) return {};
  const float yaw = viewYawDegrees * 3.14159265f / 180.0f;
  const float c = std::cos(yaw), s = std::sin(yaw);
  // Rotate the stick's (x = right, z = up) about the vertical by the view's yaw.
  Vector3 d{h * c + v * s, 0.0f, -h * s + v * c};
  const float len = d.magnitude();
  return len > 1.0f ? d * (1.0f / len) : d;
}

bool Walker::grounded() const { return controller_ && controller_->isGrounded(); }

void Walker::FixedUpdate() {
  if (!controller_) controller_ = gameObject()->GetComponent<CharacterController>();
  if (!controller_ || !controller_->isActiveAndEnabled()) return;
  const float dt = Time::fixedDeltaTime;
  float h = 0.0f, v = 0.0f;
  if (joystick && canWalk) h = joystick->Horizontal(), v = joystick->Vertical();
  const Vector3 dir = directionFor(h, v, viewYaw);
  moving_ = dir.sqrMagnitude() > 0.0f;
  fallSpeed_ = controller_->isGrounded() ? kGroundPush : std::min(maxFallSpeed, fallSpeed_ + gravity * dt);
  const Vector3 before = transform()->position();
  controller_->Move(dir * (speed * dt) + Vector3{0, -fallSpeed_ * dt, 0});
  Vector3 travelled = transform()->position() - before;
  travelled.y = 0.0f;
  planarSpeed_ = dt > 0.0f ? travelled.magnitude() / dt : 0.0f;
  if (moving_)
    transform()->setRotation(
        Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(dir), std::min(1.0f, dt * turnRate)));
}

}  // namespace flurry
