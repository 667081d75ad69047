#pragma once
// Where the picture is taken from. The race camera writes it after LateUpdate; until one does,
// the default looks down the course from behind the start.
#include "platform/math.h"

namespace flurry {

/// A perspective camera: where it is, where it looks, how wide it sees.
struct RenderView {
  Vector3 position{0, 9, -11};                        ///< world position of the eye
  Quaternion rotation = Quaternion::Euler(32, 0, 0);  ///< looks along +z, tilted down
  float fieldOfView = 60.0f;                          ///< vertical, degrees
  float nearClip = 0.3f;                              ///< units
  float farClip = 150.0f;                             ///< units

  /// Puts the eye at `eye` looking at `target`.
  void lookAt(Vector3 eye, Vector3 target) {
    position = eye;
    rotation = Quaternion::LookRotation(target - eye);
  }
  /// The viewing direction.
  Vector3 forward() const { return rotation * Vector3::forward(); }
};

}  // namespace flurry
