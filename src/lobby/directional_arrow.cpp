/*
 * Turns an arrow towards its target each frame, ignoring any height difference.
 */
#include "lobby/directional_arrow.h"

#include "platform/game_object.h"

namespace flurry {

void DirectionalArrow::Update() {
  if (!target) return;
  Vector3 d = target->position() - transform()->position();
  d.y = 0.0f;
  // Right above or below the target there is no direction to face, so the heading stays.
  if (d.sqrMagnitude() < 1e-10f) return;
  transform()->setRotation(Quaternion::LookRotation(d));
}

}  // namespace flurry
