/*
 * Computes the lobby camera's view: OnEnable() snaps to the target's offset, and computeView()
 * then eases from wherever the transform stands, so the transform itself carries the state between
 * frames.
 */
#include "lobby/camera_follow_script.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/render_world.h"

namespace flurry {

void CameraFollowScript::OnEnable() {
  VirtualCamera::OnEnable();
  // A visit starts with the player in view rather than a glide in from the scene's origin.
  if (target) transform()->setPosition(target->position() + offsetPosition);
  transform()->setRotation(Quaternion::Euler(offsetRotation));
}

CameraView CameraFollowScript::computeView(float dt) {
  Transform* t = transform();
  if (target) {
    // At speed 6 a 1/60 s frame closes a tenth of the gap; a 0.25 s frame would give 1.5 and is
    // held at 1, landing exactly.
    const float k = std::clamp(smoothSpeed * dt, 0.0f, 1.0f);
    const Vector3 p = t->position();
    t->setPosition(p + (target->position() + offsetPosition - p) * k);
    t->setRotation(Quaternion::Slerp(t->rotation(), Quaternion::Euler(offsetRotation), std::clamp(smoothSpeed * dt, 0.0f, 1.0f)));
  }
  CameraView v;
  v.position = t->position();
  v.rotation = t->rotation();
  const RenderWorld& w = RenderWorld::current();
  // A square screen counts as tall.
  v.fieldOfView = w.screenWidth > w.screenHeight ? wideFieldOfView : fieldOfView;
  return v;
}

}  // namespace flurry
