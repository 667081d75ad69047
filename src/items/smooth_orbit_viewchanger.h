#pragma once
// Moves the shop's orbit camera to a preset view (rotation, distance, pan, pitch limits,
// offsets) over 1.2 s, through a temporary target named "TemporarySmoothOrbitCamTarget", with
// the camera's input off meanwhile. The limits pair is (min, max).
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

class OrbitCamera;

class SmoothOrbitViewchanger : public Component {
 public:
  /// Name of the temporary target; at most one exists.
  static constexpr const char* kTempName = "TemporarySmoothOrbitCamTarget";
  /// Seconds a view change takes.
  static constexpr float kChangeSeconds = 1.2f;

  Vector3 CamRotation{20, 0, 0};
  Quaternion RotaQuat;
  float CamDistance = 6;
  Vector2 CamPanValues{};
  /// Blend per frame; setVal divides it by 10.
  float CamMovingSpeed = 1;
  Ref<OrbitCamera> smoothOrbitCam;
  bool moving = false;
  /// The view's pitch limits, (min, max) degrees.
  Vector2 yLimits{15, 40};
  float yOffset = 0, xOffset = 0;
  bool enableOrbit = false;
  Vector2 defaultYLimits{};
  Ref<Transform> tempTarget;
  float timer = 0;
  Ref<GameObject> go;

  void setVal(OrbitCamera* cam);
  void TriggerViewChange();
  /// The timed variant: a change with no blending, over 1.2 s.
  void ViewChange();
  void Update() override;

 private:
  void finish();
  GameObject* makeTempTarget();
  Routine viewChangeRoutine();
};

}  // namespace flurry
