// `flurry --bench engine`: game seconds simulated per wall second for a scene of 1,000 objects
// with three components each, and the engine frame's cost against a bare loop over the same
// component objects.
#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <string>

#include "platform/json_line.h"
#include "scenes/bench_registry.h"
#include "scenes/engine_scene.h"

namespace flurry::bench {

std::vector<Component*> buildEngineScene(int count) {
  std::vector<Component*> out;
  out.reserve(size_t(count) * 3);
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::create("thing" + std::to_string(i));
    go->transform()->localPosition = {float(i % 40) - 20, 0, float(i / 40) - 12};
    auto* m = go->AddComponent<Mover>();
    m->velocity = {0.1f + 0.001f * float(i % 17), 0, 0.05f + 0.002f * float(i % 13)};
    out.push_back(m);
    out.push_back(go->AddComponent<Turner>());
    out.push_back(go->AddComponent<Clock>());
  }
  return out;
}

BareLoop::BareLoop(const std::vector<Component*>& components) : updaters(components) {
  for (Component* c : components)
    if (auto* clock = dynamic_cast<Clock*>(c)) clocks.push_back(clock);
}

void BareLoop::run(int frames, float dt) {
  for (int f = 0; f < frames; ++f) {
    time += dt;
    while (fixedTime + Time::fixedDeltaTime <= time + 1e-9) {
      fixedTime += Time::fixedDeltaTime;
      Time::deltaTime = Time::fixedDeltaTime;
      for (Clock* c : clocks) c->FixedUpdate();
    }
    Time::deltaTime = dt;
    for (Component* c : updaters) c->Update();
  }
}

namespace {
double wallSeconds(const std::function<void()>& fn) {
  auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string run(const BenchOptions& o) {
  const int objects = 1000;
  const float dt = 1.0f / 60.0f;
  const int frames = o.frames > 0 ? o.frames : 6000;  // 100 game seconds
  double engineWall = 0, bareWall = 0;
  {
    Engine e;
    e.createScene("Bench");
    std::vector<Component*> comps = buildEngineScene(objects);
    e.frame(dt);  // Start, and the first calls that tell which callbacks each component has
    engineWall = wallSeconds([&] {
      for (int i = 0; i < frames; ++i) e.frame(dt);
    });
    BareLoop bare(comps);
    bareWall = wallSeconds([&] { bare.run(frames, dt); });
    // Measure both twice, interleaved, and keep the better of each: a ratio of two figures
    // taken side by side holds on any machine.
    double engine2 = wallSeconds([&] {
      for (int i = 0; i < frames; ++i) e.frame(dt);
    });
    double bare2 = wallSeconds([&] { bare.run(frames, dt); });
    engineWall = std::min(engineWall, engine2);
    bareWall = std::min(bareWall, bare2);
  }
  double sim = frames * double(dt);
  return JsonLine()
      .text("bench", "engine")
      .integer("objects", objects)
      .integer("components", objects * 3)
      .integer("frames", frames)
      .fixed("ratio", sim / engineWall, 1)
      .fixed("vs_bare", engineWall / bareWall, 3)
      .fixed("engine_us_per_frame", engineWall / frames * 1e6, 2)
      .fixed("bare_us_per_frame", bareWall / frames * 1e6, 2)
      .str();
}

Registrar reg("engine", run);
}  // namespace

}  // namespace flurry::bench
