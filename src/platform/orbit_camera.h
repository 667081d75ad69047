#pragma once
// The item shop's preview camera: it orbits a target at a distance, within vertical limits,
// steered by pointer drags (orbit), the wheel or a pinch (zoom) and two-finger drags (pan).
//
// Placement: the eye sits `distance` behind the pivot along the view direction given by the
// pitch (rotationXAxis) and yaw (rotationYAxis); the pivot is the target's position. The x and
// y offsets and the pan object's local x and y shift the eye sideways and up in the camera's
// own axes without turning it, so the target slides across the picture.
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/virtual_camera.h"

namespace flurry {

class OrbitCamera final : public VirtualCamera {
 public:
  /// What the camera orbits; null: it stays where its object is.
  Ref<Transform> target;
  /// Units from the pivot to the eye, kept within distanceMin..distanceMax by zoom.
  float distance = 10.0f;
  float distanceMin = 2.0f;
  float distanceMax = 30.0f;
  /// Degrees of yaw / pitch per unit of drag.
  float xSpeed = 0.3f;
  float ySpeed = 0.3f;
  /// Units of distance per unit of zoom input.
  float zoomSpeed = 1.0f;
  /// Units of pan per unit of drag.
  float panSpeed = 0.01f;
  /// Pitch limits in degrees (lower, upper); either order works; both 0: no limit.
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  /// Sideways and upward shift of the eye, in units.
  float xOffset = 0.0f;
  float yOffset = 0.0f;
  /// Holds the pan: its local x and y add to the offsets. Null: no panning.
  Ref<Transform> panObject;
  /// Where Reset puts the pan object (local position).
  Vector3 storedPanPosition{};
  /// Takes drag, zoom and pan input while set.
  bool usable = true;
  /// Keeps turning on its own at orbitingSpeed, input or not.
  bool enableAutomaticOrbiting = false;
  /// Degrees of yaw per second of automatic orbiting.
  float orbitingSpeed = 10.0f;
  /// How fast the shown view closes on the asked one, per second; 0: at once.
  float smoothing = 10.0f;
  /// Pitch and yaw asked for, in degrees.
  float rotationXAxis = 20.0f;
  float rotationYAxis = 0.0f;

  /// Turns by a drag of (dx, dy); positive dy raises the eye. Ignored unless usable.
  void orbit(float dx, float dy);
  /// Moves in (positive) or out by `amount` zoom steps. Ignored unless usable.
  void zoom(float amount);
  /// Moves the pan object by a drag of (dx, dy). Ignored unless usable or without a pan object.
  void pan(float dx, float dy);
  /// Stops every glide (the shown view jumps to the asked one) and puts the pan object back at
  /// storedPanPosition. Angles and distance stay as asked.
  void Reset();
  /// The rotation asked for.
  Quaternion rotation() const { return Quaternion::Euler(rotationXAxis, rotationYAxis, 0.0f); }
  /// Asks for a rotation (only its pitch and yaw count) and shows it at once.
  void setRotation(Quaternion q);

  CameraView computeView(float dt) override;

 private:
  void clampPitch();
  bool shownValid_ = false;
  float shownPitch_ = 0.0f, shownYaw_ = 0.0f, shownDistance_ = 0.0f;
};

}  // namespace flurry
