/*
 * Turns drags, wheel and pinch into a rotation of the target, a zoom distance and a pan. Update
 * notes whether a pointer is over the interface; LateUpdate does the rest: input feeds the
 * velocities, the velocities move the angles, the clamped angles are written to the target, and
 * only then do the velocities fade. Zooming changes distance, which lerpDistance trails and the
 * zoom camera copies. The pad's events, hooked up in Start, set the held flag that LateUpdate
 * reads.
 */
#include "items/object_transform_touch.h"

#include <algorithm>
#include <cmath>

#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/orbit_camera.h"
#include "platform/physics.h"
#include "platform/time.h"

namespace flurry {

namespace {
// Covers the fraction t of the way to aim: from 10 to 0 at t 0.1 gives 9. The clamp makes a very
// long frame land on aim instead of shooting past it.
float towards(float v, float aim, float t) { return v + (aim - v) * std::clamp(t, 0.0f, 1.0f); }

float clampPair(float v, float a, float b) {
  if (a == 0.0f && b == 0.0f) return v;
  return std::clamp(v, std::min(a, b), std::max(a, b));
}
}  // namespace

float ObjectTransformTouch::normAngle(float a) {
  // fmod leaves a value between -360 and 360, so one correction is enough: 350 becomes -10, which
  // can then be held against limits such as -20 to 80.
  a = std::fmod(a, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a < -180.0f) a += 360.0f;
  return a;
}

namespace {
// The mouse is reported as touch 0 too; a finger has an id of its own.
bool fingersDown() {
  for (const Touch& t : Input::touches())
    if (t.fingerId != 0) return true;
  return false;
}
}  // namespace

void ObjectTransformTouch::CheckInput() {
  useTouch = InputSelection == TOUCH || (InputSelection == AUTOMATIC && fingersDown());
}

void ObjectTransformTouch::ResetValues() {
  if (Transform* t = target.get()) {
    const Vector3 e = t->rotation().eulerAngles();
    rotationXAxis = normAngle(e.x);
    rotationYAxis = -normAngle(e.y);
  }
  velocityX = velocityY = 0;
  // The inverse of the pan formula in LateUpdate, with 1 standing in when distance is 0. At
  // distance 5 and tempPanPosition.x 2, d is 0.5 and velocityPanX becomes -4, from which
  // LateUpdate gets -4 * 5 / -10 = 2.
  const float d = distance != 0.0f ? distance / 10.0f : 1.0f;
  velocityPanX = -tempPanPosition.x / d;
  velocityPanY = -tempPanPosition.y / d;
}

void ObjectTransformTouch::Start() {
  CheckInput();
  if (Transform* t = target.get()) {
    const Vector3 e = t->rotation().eulerAngles();
    rotationXAxis = normAngle(e.x);
    // The yaw is applied negated.
    rotationYAxis = -normAngle(e.y);
  }
  lerpDistance = distance;
  if (Rigidbody* rb = gameObject()->GetComponent<Rigidbody>()) rb->freezeRotation = true;
  storedLimit = yMinLimit;
  if (PointerArea* p = pad.get()) {
    Ref<ObjectTransformTouch> self(this);
    p->onDown.AddListener([self](Vector2) {
      if (self) self->isTouchPadActive = true;
    });
    p->onUp.AddListener([self](Vector2) {
      if (!self) return;
      self->isTouchPadActive = false;
      self->wasTurning_ = true;
      Log::info("preview: let go at yaw " + std::to_string(int(self->rotationYAxis)) + ", turning " +
                std::to_string(self->velocityX) + " degrees a frame");
    });
  }
}

void ObjectTransformTouch::Update() {
  uiBlocking = EventSystem::IsPointerOverGameObject();
  for (const Touch& t : Input::touches())
    if (t.fingerId <= 2 && EventSystem::IsPointerOverGameObject(t.fingerId)) uiBlocking = true;
}

void ObjectTransformTouch::CalcPan() {
  if (!uiAllows()) return;
  const Vector2 m = Input::mouseDelta() * kMouseAxisPerPixel;
  velocityPanX += panSpeed * m.x * 0.2f;
  velocityPanY += panSpeed * -m.y * 0.2f;
}

void ObjectTransformTouch::CalcPanMobile(float dx, float dy) {
  velocityPanX += panSpeed * dx * 0.05f;
  velocityPanY += panSpeed * dy * 0.05f;
}

void ObjectTransformTouch::LateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  CheckInput();
  const float dt = Time::deltaTime;
  const float touchFactor = dt / (dt + 0.001f);
  const bool held = pad ? isTouchPadActive : Input::GetMouseButton(0);
  const auto& touches = Input::touches();

  if (!useTouch) {
    // A finger also moves the pointer; in mouse mode only the mouse turns.
    if (held && !fingersDown()) {
      if (uiAllows()) {
        // Screen y grows downwards; the axis grows upwards.
        const Vector2 m = Input::mouseDelta() * kMouseAxisPerPixel;
        // A move of 20 pixels is 1 axis unit and adds 10 * 1 * 0.2 = 2 degrees a frame at the
        // default xSpeed.
        if (!limitToXAxis) velocityX += xSpeed * m.x * 0.2f;
        if (!limitToYAxis) velocityY += ySpeed * -m.y * 0.2f;
      }
      timerToSwitch += dt;
    } else {
      timerToSwitch = 0;
    }
    if (enableZooming) distance = std::clamp(distance - 5.0f * zoomSpeed * Input::mouseScrollDelta(), distanceMin, distanceMax);
  } else {
    if (touches.size() == 1) {
      if (held && uiAllows()) {
        const Vector2 d = touches[0].deltaPosition;
        if (!limitToXAxis) velocityX += xSpeed * d.x * touchFactor * 0.01f;
        if (!limitToYAxis) velocityY += ySpeed * -d.y * touchFactor * 0.01f;
      }
      timerToSwitch += dt;
    } else {
      timerToSwitch = 0;
    }
    if (touches.size() == 2 && enableZooming && uiAllows()) {
      const Touch &a = touches[0], &b = touches[1];
      // p is the gap between the fingers before this frame's move, c the gap now; spreading them
      // makes p - c negative and lowers distance. At zoomSpeed 1 a change of one pixel already
      // sends aim to a limit, so the pinch gives the direction and the step below sets the pace.
      const float p = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).magnitude();
      const float c = (a.position - b.position).magnitude();
      const float aim = std::clamp(distance + (p - c) * 100000.0f * zoomSpeed, distanceMin, distanceMax);
      distance = towards(distance, aim, zoomSpeed * dt * smoothTime * 0.1f);
    }
  }

  rotationYAxis += velocityX;
  rotationXAxis -= velocityY;
  // Only the angle stops at a limit; the velocity fades on its own. The yaw is not wrapped, so the
  // default limits end a spin one full turn from 0.
  rotationXAxis = clampPair(rotationXAxis, yMinLimit, yMaxLimit);
  rotationYAxis = clampPair(rotationYAxis, xMinLimit, xMaxLimit);
  const Quaternion q = Quaternion::Euler(rotationXAxis, -rotationYAxis, 0);

  if (useable) {
    // When this is skipped, rotation keeps its last value and setRotation below writes it again,
    // while the angles go on moving.
    if (EnableOrbiting) rotation = q;
    if (!useTouch && enablePanning && Input::GetMouseButton(panKey)) CalcPan();
  }
  if (useTouch && enablePanning && useable && uiAllows()) {
    if (touches.size() == 2 && panKey != kPanTouch) {
      // The mean of both moves: fingers moving 5 pixels in opposite directions cancel out, so a
      // pinch does not pan.
      const Vector2 m = (touches[0].deltaPosition + touches[1].deltaPosition) * 0.5f * touchFactor;
      CalcPanMobile(m.x, m.y);
    } else if (touches.size() == 1 && panKey == kPanTouch) {
      CalcPanMobile(touches[0].deltaPosition.x * touchFactor, touches[0].deltaPosition.y * touchFactor);
    }
  }
  if (NoObjectsBetween) {
    const Vector3 from = t->position(), to = transform()->position();
    RaycastHit hit;
    const Vector3 dir = to - from;
    if (dir.magnitude() > 0.0f && Physics::Raycast(from, dir.normalized(), hit, dir.magnitude()))
      distance = towards(distance, std::max(distance - hit.distance, distanceMin), dt * smoothTime * 0.5f);
  }

  lerpDistance = towards(lerpDistance, distance, smoothTime * dt);
  t->setRotation(rotation);
  if (OrbitCamera* cam = zoomCamera.get(); cam && cam->usable) cam->distance = lerpDistance;

  const float k = dt * smoothTime;
  // This pull and the fading below both act each frame, so the spin settles near half of
  // orbitingSpeed: with a speed of 1 and k at 1/30, about 0.49 degrees a frame.
  if (enableAutomaticOrbiting) velocityX = towards(velocityX, orbitingSpeed, k);
  velocityX = towards(velocityX, 0.0f, k);
  velocityY = towards(velocityY, 0.0f, k);
  if (wasTurning_ && !isTouchPadActive && std::fabs(velocityX) < 0.01f && std::fabs(velocityY) < 0.01f) {
    wasTurning_ = false;
    Log::info("preview: at rest at yaw " + std::to_string(int(rotationYAxis)));
  }

  // The pan velocities do not fade: they add up the drags as an offset, and distance scales it, so
  // the same drag pans further when zoomed out.
  tempPanPosition = {velocityPanX * distance / -10.0f, velocityPanY * distance / -10.0f, 0};
  if (Transform* p = targetPanCam.get(); p && useable && enablePanning) {
    Vector3 lp = Vector3::Lerp(p->localPosition, tempPanPosition, std::clamp(dt * smoothTime * 1.5f, 0.0f, 1.0f));
    lp.z = p->localPosition.z;
    if (LimitPan) {
      lp.x = clampPair(lp.x, PanLimitsLeftRight.x, PanLimitsLeftRight.y);
      lp.y = clampPair(lp.y, PanLimitsUpDown.x, PanLimitsUpDown.y);
    }
    p->localPosition = lp;
  }
}

}  // namespace flurry
