#pragma once
// The engine benchmark's scene: objects whose components move, turn and keep time, so the
// engine's frame can be measured against a bare loop over the very same components.
#include <vector>

#include "platform/object.h"

namespace flurry::bench {

struct Mover : Component {
  Vector3 velocity{0.5f, 0, 0.25f};
  void Update() override {
    Vector3 p = transform()->localPosition + velocity * Time::deltaTime;
    // Bounce inside a 40-unit box so the numbers stay in range over long runs.
    if (p.x > 20 || p.x < -20) velocity.x = -velocity.x;
    if (p.z > 20 || p.z < -20) velocity.z = -velocity.z;
    transform()->localPosition = p;
  }
};

struct Turner : Component {
  float degreesPerSecond = 90;
  float lastDt = -1;
  Quaternion step;
  void Update() override {
    // Frames usually repeat their delta: keep the step rotation instead of recomputing it.
    if (Time::deltaTime != lastDt) {
      lastDt = Time::deltaTime;
      step = Quaternion::AngleAxis(degreesPerSecond * lastDt, Vector3::up());
    }
    transform()->localRotation = transform()->localRotation * step;
  }
};

struct Clock : Component {
  double elapsed = 0, fixedElapsed = 0;
  int fixedSteps = 0;
  void Update() override { elapsed += Time::deltaTime; }
  void FixedUpdate() override {
    fixedElapsed += Time::fixedDeltaTime;
    ++fixedSteps;
  }
};

/// Builds `count` objects with a Mover, a Turner and a Clock each in the current engine's
/// active scene and returns their components (three per object, in that order).
std::vector<Component*> buildEngineScene(int count);

/// The same Update / FixedUpdate bodies run the way a hand-written loop would: it knows which
/// components have a physics-step body and keeps its own clock.
struct BareLoop {
  explicit BareLoop(const std::vector<Component*>& components);
  /// Runs `frames` frames of `dt`, with physics steps of Time::fixedDeltaTime.
  void run(int frames, float dt);
  std::vector<Component*> updaters;
  std::vector<Clock*> clocks;
  double time = 0, fixedTime = 0;
};

}  // namespace flurry::bench
