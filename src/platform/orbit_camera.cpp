/*
 * Keeps two sets of pitch, yaw and distance: the asked one, which input moves, and the shown one,
 * which trails behind it. computeView eases the shown set toward the asked one and places the
 * transform from it. Reset and setRotation copy angles straight across to skip that glide.
 * shownValid_ tells whether the shown set has been seeded yet.
 */
#include "platform/orbit_camera.h"

#include <algorithm>
#include <cmath>

namespace flurry {

namespace {
float safe(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

void OrbitCamera::clampPitch() {
  if (yMinLimit == 0.0f && yMaxLimit == 0.0f) return;
  // A view change may leave the limits crossed for a moment; clamp to the span they enclose.
  rotationXAxis = std::clamp(rotationXAxis, std::min(yMinLimit, yMaxLimit), std::max(yMinLimit, yMaxLimit));
}

void OrbitCamera::orbit(float dx, float dy) {
  if (!usable) return;
  rotationYAxis += safe(dx, 0.0f) * xSpeed;
  rotationXAxis += safe(dy, 0.0f) * ySpeed;
  clampPitch();
}

void OrbitCamera::zoom(float amount) {
  if (!usable) return;
  // std::clamp needs its lower bound first, so the limits are sorted in case they are set the
  // wrong way round.
  distance = std::clamp(distance - safe(amount, 0.0f) * zoomSpeed, std::min(distanceMin, distanceMax),
                        std::max(distanceMin, distanceMax));
}

void OrbitCamera::pan(float dx, float dy) {
  Transform* p = panObject.get();
  if (!usable || !p) return;
  p->localPosition.x += safe(dx, 0.0f) * panSpeed;
  p->localPosition.y += safe(dy, 0.0f) * panSpeed;
}

void OrbitCamera::Reset() {
  clampPitch();
  shownPitch_ = rotationXAxis;
  shownYaw_ = rotationYAxis;
  shownDistance_ = distance;
  shownValid_ = true;
  if (Transform* p = panObject.get()) p->localPosition = storedPanPosition;
}

void OrbitCamera::setRotation(Quaternion q) {
  Vector3 e = q.normalized().eulerAngles();
  // Above 180 the angle becomes its negative twin: 350 turns into -10, which fits limits of
  // -20..80, where 350 itself would be clamped to 80.
  rotationXAxis = e.x > 180.0f ? e.x - 360.0f : e.x;
  rotationYAxis = e.y;
  clampPitch();
  shownPitch_ = rotationXAxis;
  shownYaw_ = rotationYAxis;
  // Once a view has been shown, a zoom still gliding is left to finish.
  if (!shownValid_) shownDistance_ = distance;
  shownValid_ = true;
}

CameraView OrbitCamera::computeView(float dt) {
  if (enableAutomaticOrbiting) rotationYAxis += orbitingSpeed * dt;
  // Keep the yaw small so a preview left spinning for hours does not lose precision.
  if (std::fabs(rotationYAxis) > 3600.0f) {
    float wrap = std::fmod(rotationYAxis, 360.0f);
    // Both yaws shift by the same amount, so the remaining glide is unchanged: asked 3610 and
    // shown 3605 become 10 and 5.
    shownYaw_ += wrap - rotationYAxis;
    rotationYAxis = wrap;
  }
  rotationXAxis = safe(rotationXAxis, 0.0f);
  rotationYAxis = safe(rotationYAxis, 0.0f);
  distance = safe(distance, distanceMin);
  clampPitch();
  if (!shownValid_) {
    shownPitch_ = rotationXAxis, shownYaw_ = rotationYAxis, shownDistance_ = distance;
    shownValid_ = true;
  }
  // Exponential easing makes the glide independent of frame rate: smoothing 10 over 0.1 s closes
  // about 63% of the gap, in one step or several.
  float k = smoothing <= 0.0f ? 1.0f : 1.0f - std::exp(-smoothing * dt);
  shownPitch_ += (rotationXAxis - shownPitch_) * k;
  shownYaw_ += (rotationYAxis - shownYaw_) * k;
  shownDistance_ += (distance - shownDistance_) * k;

  Transform* t = transform();
  Quaternion rot = Quaternion::Euler(shownPitch_, shownYaw_, 0.0f);
  Vector3 pos = t->position();
  if (Transform* tg = target.get()) {
    Vector3 shift{xOffset, yOffset, 0.0f};
    if (Transform* p = panObject.get()) shift += Vector3{p->localPosition.x, p->localPosition.y, 0.0f};
    pos = tg->position() + rot * Vector3{shift.x, shift.y, -shownDistance_};
  } else {
    // With no target the transform's own pose is written back, though the shown set has still
    // advanced.
    rot = t->rotation();
  }
  t->setPosition(pos);
  t->setRotation(rot);
  return {pos, rot, fieldOfView};
}

}  // namespace flurry
