#pragma once
// A camera that keeps at an offset from one object and looks at another (the race cameras on
// the racer and on the win ball).
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/virtual_camera.h"

namespace flurry {

class FollowCamera final : public VirtualCamera {
 public:
  /// Object kept at followOffset from; null: the camera stays where its object is.
  Ref<Transform> follow;
  /// Object looked at; null: the camera keeps its object's rotation.
  Ref<Transform> lookAt;
  /// Eye position relative to `follow`, in world axes (or the target's heading, see below).
  Vector3 followOffset{0, 6, -8};
  /// Turns the offset with the follow target's heading (yaw only) instead of keeping world axes.
  bool offsetInTargetHeading = false;
  /// Seconds it takes to close most (63%) of the gap to where it should be; 0: no lag.
  float damping = 0.0f;
  /// Same for turning towards the look-at target.
  float lookAtDamping = 0.0f;

  /// Skips the lag once, for a target that jumped (a racer put back on its start point).
  void snap() { snapNext_ = true; }

  CameraView computeView(float dt) override;
  void OnEnable() override;

 private:
  bool snapNext_ = true;
};

}  // namespace flurry
