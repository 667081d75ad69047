/*
 * Follows a target's x and z exactly and eases only the height, in LateUpdate.
 */
#include "items/smooth_follow_player.h"

#include <algorithm>

#include "platform/time.h"

namespace flurry {

void SmoothFollowPlayer::LateUpdate() {
  Transform* p = player.get();
  if (!p) return;
  const Vector3 at = p->position();
  const float y = transform()->position().y;
  // Damping 5 at 0.02 s closes a tenth of the gap; the clamp keeps a long frame from overshooting.
  const float t = std::clamp(damping.y * Time::deltaTime, 0.0f, 1.0f);
  transform()->setPosition({at.x, y + (at.y + offset.y - y) * t, at.z});
}

}  // namespace flurry
