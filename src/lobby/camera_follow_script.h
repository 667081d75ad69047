#pragma once
// The lobby camera: it eases towards a fixed offset from the player and towards a fixed
// rotation, after every other update of the frame.
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/virtual_camera.h"

namespace flurry {

class CameraFollowScript final : public VirtualCamera {
 public:
  /// The followed object; null: the camera stays.
  Ref<Transform> target;
  /// Eye position relative to the target, world units.
  Vector3 offsetPosition{0, 9, -8};
  /// The rotation the camera turns to, Euler angles in degrees.
  Vector3 offsetRotation{45, 0, 0};
  /// Share of the remaining gap closed per second (times the frame time, at most all of it).
  float smoothSpeed = 6.0f;
  /// Vertical field of view on a screen wider than tall, degrees: the wide view sees the floor
  /// from side to side already, and a narrower angle keeps the edges from bending.
  float wideFieldOfView = 50.0f;

  /// Puts the camera at its place at once (the first frame of a visit).
  void OnEnable() override;
  CameraView computeView(float dt) override;
};

}  // namespace flurry
