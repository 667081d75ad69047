// "physics": the cost of one physics step in a level-sized world. Ten stages of 40 snow-tile
// triggers and 4 solid pieces each, four kinematic racers and three kinematic agents moving
// every step across the tiles, and a wall of 20 dynamic bricks resting on the first stage.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/json_line.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/physics_world.h"
#include "scenes/bench_registry.h"

namespace flurry::bench {
namespace {

constexpr int kStages = 10;
constexpr float kStageLength = 20.0f;
constexpr float kStageRise = 2.5f;

// Counts the tiles a racer touches, as the snow trail does.
struct TileCounter : Component {
  long touches = 0;
  void OnTriggerEnter(Collider* other) override { touches += other->CompareTag("cude"); }
  void OnTriggerStay(Collider* other) override { touches += other->CompareTag("cude"); }
};

GameObject* boxAt(const std::string& name, Transform* parent, Vector3 local, Vector3 size, bool trigger) {
  GameObject* g = GameObject::create(name, parent);
  g->tag = name;
  g->transform()->localPosition = local;
  auto* c = g->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return g;
}

struct Mover {
  Transform* t;
  float lane;
  float speed;
};

void buildLevel(std::vector<Mover>& movers) {
  GameObject* level = GameObject::create("Level");
  for (int s = 0; s < kStages; ++s) {
    GameObject* stage = GameObject::create("Stage", level->transform());
    stage->transform()->localPosition = {0, s * kStageRise, s * kStageLength};
    // 5 lanes × 8 rows of tiles lying on the platform top.
    for (int i = 0; i < 40; ++i)
      boxAt("cude", stage->transform(), {float(i % 5) * 2.0f - 4.0f, 0.05f, float(i / 5) * 2.0f - 7.0f}, {2, 0.1f, 2}, true);
    boxAt("Platform", stage->transform(), {0, -0.5f, 0}, {10, 1, 16}, false);
    boxAt("Fence", stage->transform(), {-5.25f, 0.5f, 0}, {0.5f, 1, 16}, false);
    boxAt("Fence", stage->transform(), {5.25f, 0.5f, 0}, {0.5f, 1, 16}, false);
    boxAt("Gate", stage->transform(), {0, 1.0f, 8.5f}, {10, 2, 1}, false);
  }
  // The wall of bricks, off the racers' lanes.
  for (int i = 0; i < 20; ++i) {
    GameObject* b = boxAt("Brick", level->transform(), {-4.7f + float(i % 5) * 0.52f, 0.25f + float(i / 5) * 0.5f, -5.0f},
                          {0.5f, 0.5f, 0.5f}, false);
    b->AddComponent<Rigidbody>();
  }
  for (int r = 0; r < 7; ++r) {
    bool racer = r < 4;
    GameObject* g = GameObject::create(racer ? "Racer" : "Agent");
    g->tag = racer ? "Bot" : "NPC";
    if (racer) {
      g->AddComponent<SphereCollider>()->radius = 0.5f;
      g->AddComponent<TileCounter>();
    } else {
      auto* c = g->AddComponent<CapsuleCollider>();
      c->radius = 0.4f;
      c->height = 1.8f;
      c->center = {0, 0.9f, 0};
    }
    g->AddComponent<Rigidbody>()->isKinematic = true;
    movers.push_back({g->transform(), float(r % 4) * 1.5f - 0.5f, 5.0f + 0.3f * float(r)});
  }
}

// Racers run down their lanes weaving a little, stage after stage, round and round.
void moveAll(std::vector<Mover>& movers, long stepIndex) {
  float t = float(stepIndex) * 0.02f;
  for (auto& m : movers) {
    float along = std::fmod(t * m.speed, kStages * kStageLength);
    int stage = int(along / kStageLength);
    float z = float(stage) * kStageLength + (along - float(stage) * kStageLength) * 0.8f - 8.0f;
    m.t->localPosition = {m.lane + 0.8f * std::sin(t * 2.0f + m.lane), stage * kStageRise + 0.5f, z};
  }
}

std::string run(const BenchOptions& opt) {
  Engine engine;
  engine.createScene("Bench");
  std::vector<Mover> movers;
  buildLevel(movers);
  PhysicsWorld& world = engine.system<PhysicsWorld>();
  long stepIndex = 0;
  // Let the bricks settle and fall asleep, as they would before the racers arrive.
  for (int i = 0; i < 200; ++i) {
    moveAll(movers, stepIndex++);
    world.afterFixedUpdate(0.02f);
  }
  const int steps = opt.frames > 0 ? opt.frames : 5000;
  // The machine is shared: the figure is the best 250-step stretch, the mean is given beside it.
  constexpr int kChunk = 250;
  double contacts = 0, total = 0, chunk = 0, best = 1e300;
  for (int i = 0; i < steps; ++i) {
    moveAll(movers, stepIndex++);
    auto a = std::chrono::steady_clock::now();
    world.afterFixedUpdate(0.02f);
    auto b = std::chrono::steady_clock::now();
    double us = std::chrono::duration<double, std::micro>(b - a).count();
    total += us;
    chunk += us;
    if ((i + 1) % kChunk == 0) {
      best = std::min(best, chunk / kChunk);
      chunk = 0;
    }
    contacts += double(world.contactCount());
  }
  if (best > 1e299) best = total / steps;
  // The snow trail's question: a ray down from each racer, triggers included.
  double rayTotal = 0;
  long hits = 0;
  for (int i = 0; i < 1000; ++i) {
    auto a = std::chrono::steady_clock::now();
    for (int r = 0; r < 4; ++r) {
      RaycastHit hit;
      hits += Physics::Raycast(movers[size_t(r)].t->position(), Vector3::down(), hit, 2.0f, "", true);
    }
    auto b = std::chrono::steady_clock::now();
    rayTotal += std::chrono::duration<double, std::micro>(b - a).count() / 4;
  }
  return JsonLine()
      .text("bench", "physics")
      .integer("colliders", (long long)world.colliderCount())
      .integer("steps", steps)
      .fixed("physics_us", best, 2)
      .fixed("physics_mean_us", total / steps, 2)
      .fixed("contacts", contacts / steps, 1)
      .fixed("ray_us", rayTotal / 1000, 2)
      .integer("ray_hits", hits)
      .str();
}

const Registrar registrar("physics", run);

}  // namespace
}  // namespace flurry::bench
