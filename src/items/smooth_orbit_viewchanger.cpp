/*
 * Eases an orbit camera into a preset view. setVal() supplies the camera, the goal rotation and
 * the scaled speed, so it comes before any change. A change turns the camera's input off and gives
 * it a temporary target; while `moving` is set, Update() blends the camera a little each frame.
 * finish() then puts the camera on this object, removes the temporary target and gives the input
 * back.
 */
#include "items/smooth_orbit_viewchanger.h"

#include <algorithm>

#include "platform/orbit_camera.h"
#include "platform/time.h"

namespace flurry {

namespace {
float towards(float v, float aim, float t) { return v + (aim - v) * t; }

// Destroying is deferred to the end of the frame; the old target goes out of sight at once, so
// a second change in the same frame finds none and leaves exactly one.
void removeTempTargets() {
  // The rename is what ends this loop: with destruction deferred, Find could return the same
  // object again.
  while (GameObject* old = GameObject::Find(SmoothOrbitViewchanger::kTempName)) {
    old->name = std::string(SmoothOrbitViewchanger::kTempName) + " (gone)";
    old->SetActive(false);
    Destroy(old);
  }
}
}  // namespace

void SmoothOrbitViewchanger::setVal(OrbitCamera* cam) {
  smoothOrbitCam = cam;
  RotaQuat = Quaternion::Euler(CamRotation);
  timer = 0;
  // Divides in place, so call this once per object: 1 becomes 0.1, and a second call would make it
  // 0.01.
  CamMovingSpeed /= 10.0f;
}

GameObject* SmoothOrbitViewchanger::makeTempTarget() {
  OrbitCamera* cam = smoothOrbitCam.get();
  // Read before the camera is retargeted below: the new object starts at the camera's present
  // target, or here if there is none.
  const Vector3 at = cam && cam->target ? cam->target->position() : transform()->position();
  GameObject* g = GameObject::create(kTempName);
  g->transform()->setPosition(at);
  go = g;
  tempTarget = g->transform();
  if (cam) cam->target = g->transform();
  return g;
}

void SmoothOrbitViewchanger::TriggerViewChange() {
  OrbitCamera* cam = smoothOrbitCam.get();
  moving = false;
  if (cam) {
    cam->usable = false;
    cam->Reset();
    // Takes the camera off an old temporary target before that is destroyed; makeTempTarget() then
    // copies this object's position.
    cam->target = transform();
  }
  timer = 0;
  removeTempTargets();
  makeTempTarget();
  if (cam) cam->enableAutomaticOrbiting = enableOrbit;
  moving = true;
}

void SmoothOrbitViewchanger::finish() {
  moving = false;
  if (OrbitCamera* cam = smoothOrbitCam.get()) {
    cam->target = transform();
    cam->usable = true;
    cam->storedPanPosition = {CamPanValues.x, CamPanValues.y, 0};
  }
  removeTempTargets();
  if (OrbitCamera* cam = smoothOrbitCam.get()) cam->Reset();
}

void SmoothOrbitViewchanger::Update() {
  if (!moving) {
    // Held at zero while idle, because ViewChange() sets `moving` without resetting the timer.
    timer = 0;
    return;
  }
  Transform* temp = tempTarget.get();
  OrbitCamera* cam = smoothOrbitCam.get();
  if (!temp || !cam) return;
  // A share of the remaining gap per frame, not per second: at 0.1, about 35% of the gap is left
  // after ten frames.
  const float s = std::clamp(CamMovingSpeed, 0.0f, 1.0f);
  temp->setPosition(Vector3::LerpUnclamped(temp->position(), transform()->position(), s));
  timer += Time::deltaTime;
  const Quaternion blended = Quaternion::Slerp(cam->rotation(), RotaQuat, CamMovingSpeed);
  const Vector3 e = blended.eulerAngles();
  // Rebuilt from pitch and yaw alone, since the blend can bring in roll and tilt the horizon.
  cam->setRotation(Quaternion::Euler(e.x, e.y, 0));
  cam->distance = towards(cam->distance, CamDistance, s);
  if (Transform* p = cam->panObject.get()) p->localPosition = Vector3::LerpUnclamped(p->localPosition, {CamPanValues.x, CamPanValues.y, 0}, s);
  cam->yMinLimit = towards(cam->yMinLimit, yLimits.x, s);
  cam->yMaxLimit = towards(cam->yMaxLimit, yLimits.y, s);
  cam->yOffset = towards(cam->yOffset, yOffset, s);
  cam->xOffset = towards(cam->xOffset, xOffset, s);
  if (timer > kChangeSeconds) finish();
}

void SmoothOrbitViewchanger::ViewChange() {
  // A temporary target still in the scene means a change is under way, so this request is dropped.
  if (GameObject::Find(kTempName)) return;
  startRoutine(viewChangeRoutine());
}

Routine SmoothOrbitViewchanger::viewChangeRoutine() {
  moving = true;
  if (OrbitCamera* cam = smoothOrbitCam.get()) cam->usable = false;
  makeTempTarget();
  co_await seconds(kChangeSeconds);
  finish();
}

}  // namespace flurry
