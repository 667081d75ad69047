#pragma once
// The base of the cameras the camera brain chooses between. A camera is shown while its object
// is active and the component enabled; among the shown ones the brain looks through the one
// with the highest priority (ties: the one shown last).
#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"

namespace flurry {

/// What the renderer needs to look through a camera.
struct CameraView {
  /// World-space eye position.
  Vector3 position{0, 10, -10};
  /// Orientation; forward (z) is the viewing direction.
  Quaternion rotation = Quaternion::LookRotation(Vector3{0, -10, 10});
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
};

class VirtualCamera : public Component {
 public:
  /// Higher wins among the shown cameras.
  int priority = 10;
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;

  /// Works out this frame's view from the camera's targets and moves the object there. Called
  /// by the brain once a frame for every shown camera, with the scaled frame time.
  virtual CameraView computeView(float dt) = 0;
  /// Order in which cameras were last shown (larger: later); 0 while hidden.
  std::uint64_t shownOrder() const { return shownOrder_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t shownOrder_ = 0;
};

}  // namespace flurry
