#include "platform/follow_camera.h"

#include <cmath>

namespace flurry {

namespace {
// Share of the gap closed this frame for an exponential lag of `seconds`.
float catchUp(float seconds, float dt) {
  if (seconds <= 0.0f) return 1.0f;
  return 1.0f - std::exp(-dt / seconds);
}
}  // namespace

void FollowCamera::OnEnable() {
  VirtualCamera::OnEnable();
  snapNext_ = true;  // a camera that comes back starts on its target, not where it was left
}

CameraView FollowCamera::computeView(float dt) {
  Transform* t = transform();
  Vector3 pos = t->position();
  if (Transform* f = follow.get()) {
    Vector3 offset = followOffset;
    if (offsetInTargetHeading) {
      Vector3 fwd = f->forward();
      fwd.y = 0;
      if (fwd.sqrMagnitude() > 1e-8f) offset = Quaternion::LookRotation(fwd) * offset;
    }
    Vector3 want = f->position() + offset;
    pos = snapNext_ ? want : Vector3::LerpUnclamped(pos, want, catchUp(damping, dt));
  }
  Quaternion rot = t->rotation();
  if (Transform* l = lookAt.get()) {
    Vector3 dir = l->position() - pos;
    if (dir.sqrMagnitude() > 1e-8f) {
      Quaternion want = Quaternion::LookRotation(dir);
      rot = snapNext_ ? want : Quaternion::Slerp(rot, want, catchUp(lookAtDamping, dt));
    }
  }
  snapNext_ = false;
  t->setPosition(pos);
  t->setRotation(rot);
  return {pos, rot, fieldOfView};
}

}  // namespace flurry
