#pragma once
// The drag pad of the shop's preview: while a pointer holds its on-screen area, drags turn the
// target (the turntable under the preview model) about two axes, with a flick that dies away;
// the wheel or a pinch zooms. It can also pan a second object, pull its distance in when
// something lies between, and keep spinning on its own.
//
// Rules:
// - Mouse drags count only while the pad is held; touches only in touch mode.
// - Each pair of limits is read as (min, max) whichever way round it is set, and a pair of two
//   zeros does not limit, so the camera never locks up.
// - `AUTOMATIC` input reads touches on a frame with a finger down and the mouse otherwise, so one
//   build serves a phone and a desktop window.
// - Velocities are degrees per frame; each frame they keep 1 - smoothTime × frame time of
//   themselves (a flick halves in about 0.35 s at smoothTime 2).
#include "platform/math.h"
#include "platform/object.h"
#include "platform/pointer_area.h"

namespace flurry {

class OrbitCamera;

class ObjectTransformTouch : public Component {
 public:
  enum InputType { AUTOMATIC = 0, MOUSE = 1, TOUCH = 2 };
  /// Units of the engine's mouse axis per pixel the mouse moves.
  static constexpr float kMouseAxisPerPixel = 0.05f;

  Ref<Transform> target;
  /// The on-screen area that must be held; null: the pad counts as held while any press lasts.
  Ref<PointerArea> pad;
  /// The camera that shows the zoom: its distance follows lerpDistance while it takes input.
  Ref<OrbitCamera> zoomCamera;
  bool useable = true;
  bool EnableOrbiting = true;
  float xSpeed = 10, ySpeed = 10;
  float distance = 5, lerpDistance = 5;
  float distanceMin = 3, distanceMax = 15;
  bool limitToXAxis = false, limitToYAxis = false;
  float yMinLimit = -20, yMaxLimit = 80;
  float xMinLimit = -360, xMaxLimit = 360;
  float storedLimit = 0;
  float smoothTime = 2;
  float rotationYAxis = 0, rotationXAxis = 0;
  Quaternion rotation;
  float velocityX = 0, velocityY = 0;
  bool enableZooming = false;
  float zoomSpeed = 1;
  bool enablePanning = false;
  Ref<Transform> targetPanCam;
  /// Mouse button held to pan (0 primary); kPanTouch also selects one-finger touch panning.
  int panKey = 2;
  static constexpr int kPanTouch = 323;
  float panSpeed = 1;
  bool LimitPan = false;
  Vector2 PanLimitsLeftRight{-1, 1}, PanLimitsUpDown{-1, 1};
  bool enableAutomaticOrbiting = false;
  float orbitingSpeed = 1;
  bool NoObjectsBetween = false;
  bool UiBlocksInteraction = false;
  bool uiBlocking = false;
  InputType InputSelection = AUTOMATIC;
  bool useTouch = true;
  Vector3 tempPanPosition{};
  float velocityPanX = 0, velocityPanY = 0;
  float timerToSwitch = 0;
  bool isTouchPadActive = false;

  /// useTouch from InputSelection (and, for AUTOMATIC, whether touches are down).
  void CheckInput();
  /// Angles from the target, velocities 0, the pan aimed back at the middle.
  void ResetValues();
  void CalcPan();
  void CalcPanMobile(float dx, float dy);

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  bool uiAllows() const { return !UiBlocksInteraction || !uiBlocking; }
  static float normAngle(float a);
  bool wasTurning_ = false;
};

}  // namespace flurry
