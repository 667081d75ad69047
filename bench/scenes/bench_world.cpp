// `flurry --bench world`: a level-sized world stepped through the real frame for 120 game
// seconds: game seconds per wall second, the cost of a physics step and of the navigation
// update, and how long the level's nav mesh takes to build. 400 snow-tile triggers, 40 walkable
// platform pieces, 4 kinematic racers steered by code, 3 agents crossing the level back and
// forth (kinematic bodies too) and 20 bricks that fall onto the platforms every 20 s.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/json_line.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "scenes/bench_registry.h"

namespace flurry::bench {
namespace {

// The level: five stages climbing 2.5 units each, 24 long and 14 wide, with gaps of 10
// bridged by four 1-unit ramp lanes (one per racer), the last stage being the finish.
constexpr int kStages = 5;
constexpr float kStageLength = 24, kStageWidth = 14, kGap = 10, kRise = 2.5f;
constexpr float kLaneX[4] = {-4.5f, -1.5f, 1.5f, 4.5f};

float stageZ(int s) { return float(s) * (kStageLength + kGap); }
float stageY(int s) { return float(s) * kRise; }

// The 40 walkable pieces: 5 floor strips on each of the four racing stages, 4 on the finish,
// 16 ramp lanes.
std::vector<NavBox> levelGround() {
  std::vector<NavBox> out;
  for (int s = 0; s < kStages; ++s) {
    int strips = s + 1 < kStages ? 5 : 4;
    float len = kStageLength / float(strips);
    for (int k = 0; k < strips; ++k) {
      NavBox b;
      b.halfExtents = {kStageWidth / 2, 0.5f, len / 2};
      b.center = {0, stageY(s) - 0.5f, stageZ(s) + len * (float(k) + 0.5f)};
      out.push_back(b);
    }
  }
  float runLen = std::sqrt(kGap * kGap + kRise * kRise);
  Quaternion pitch = Quaternion::Euler(-std::atan2(kRise, kGap) * kRad2Deg, 0, 0);
  for (int s = 0; s + 1 < kStages; ++s)
    for (float x : kLaneX) {
      NavBox b;
      b.halfExtents = {0.5f, 0.1f, runLen / 2};
      b.rotation = pitch;
      Vector3 top{x, stageY(s) + kRise / 2, stageZ(s) + kStageLength + kGap / 2};
      b.center = top - pitch * Vector3{0, 0.1f, 0};
      out.push_back(b);
    }
  return out;
}

// A bot that walks from the start to the finish and back, as the bots cross a level.
struct Crosser : Component {
  NavMeshAgent* agent = nullptr;
  Vector3 ends[2];
  int leg = 0;
  int legs = 0;
  void Start() override { agent->SetDestination(ends[leg]); }
  void Update() override {
    if (agent->pathPending() || agent->remainingDistance() > 0.2f) return;
    leg ^= 1;
    ++legs;
    agent->SetDestination(ends[leg]);
  }
};

// A racer steered by code: weaves over the snow tiles of its stage, every physics step.
struct Weaver : Component {
  Rigidbody* body = nullptr;
  int stage = 0;
  float lane = 0, phase = 0;
  long touches = 0;
  void FixedUpdate() override {
    float t = float(Time::time) + phase;
    float z = stageZ(stage) + kStageLength * 0.5f + std::sin(t * 0.4f) * (kStageLength * 0.45f);
    float x = lane + std::sin(t * 1.3f) * 2.0f;
    body->MovePosition({x, stageY(stage), z});
  }
  void OnTriggerEnter(Collider* other) override { touches += other->CompareTag("cude"); }
};

// Bricks that fall onto the platforms, and fall again every 20 s once they have settled.
struct BrickDropper : Component {
  std::vector<Rigidbody*> bricks;
  std::vector<Vector3> starts;
  float next = 0;
  void FixedUpdate() override {
    if (float(Time::time) < next) return;
    next += 20.0f;
    for (size_t i = 0; i < bricks.size(); ++i) {
      bricks[i]->transform()->setPosition(starts[i]);
      bricks[i]->transform()->setRotation(Quaternion::Euler(float(i) * 17.0f, float(i) * 31.0f, 0));
      bricks[i]->setVelocity({});
    }
  }
};

// Wall-clock time of the physics step: systems that run just before and just after it.
struct StepTimer {
  std::chrono::steady_clock::time_point start;
  double totalUs = 0;
  long steps = 0;
};
StepTimer gStepTimer;
struct StepStart final : EngineSystem {
  int order() const override { return -100000; }
  void afterFixedUpdate(float) override { gStepTimer.start = std::chrono::steady_clock::now(); }
};
struct StepEnd final : EngineSystem {
  int order() const override { return 100000; }
  void afterFixedUpdate(float) override {
    gStepTimer.totalUs +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - gStepTimer.start).count();
    ++gStepTimer.steps;
  }
};

GameObject* box(const std::string& name, Transform* parent, const NavBox& b, bool trigger) {
  GameObject* g = GameObject::create(name, parent);
  g->tag = name;
  g->transform()->setPosition(b.center);
  g->transform()->setRotation(b.rotation);
  auto* c = g->AddComponent<BoxCollider>();
  c->size = b.halfExtents * 2.0f;
  c->isTrigger = trigger;
  return g;
}

void buildLevel(std::vector<Crosser*>& bots, std::vector<Weaver*>& racers) {
  GameObject* level = GameObject::create("Level");
  for (const NavBox& piece : levelGround()) box("Platform", level->transform(), piece, false)->GetComponent<BoxCollider>()->walkable = true;
  // 100 snow tiles on each racing stage, lying on the platform top.
  for (int s = 0; s + 1 < kStages; ++s)
    for (int i = 0; i < 100; ++i) {
      NavBox tile;
      tile.halfExtents = {0.6f, 0.05f, 1.0f};
      tile.center = {float(i % 10) * 1.3f - 5.85f, stageY(s) + 0.05f, stageZ(s) + 1.1f + float(i / 10) * 2.2f};
      box("cude", level->transform(), tile, true)->GetComponent<BoxCollider>()->snow = true;
    }
  auto* dropper = level->AddComponent<BrickDropper>();
  for (int i = 0; i < 20; ++i) {
    NavBox brick;
    brick.halfExtents = {0.25f, 0.25f, 0.25f};
    brick.center = {float(i % 5) * 2.5f - 5.0f, stageY(i / 5) + 4.0f + float(i % 3), stageZ(i / 5) + 12.0f};
    GameObject* g = box("Brick", level->transform(), brick, false);
    dropper->bricks.push_back(g->AddComponent<Rigidbody>());
    dropper->starts.push_back(brick.center);
  }
  for (int i = 0; i < 4; ++i) {
    GameObject* g = GameObject::create(i == 0 ? "Player" : "Racer" + std::to_string(i));
    g->tag = i == 0 ? "Player" : "Bot";
    g->transform()->setPosition({kLaneX[i], stageY(i), stageZ(i) + 2});
    auto* col = g->AddComponent<SphereCollider>();
    col->center = {0, 0.5f, 0};
    auto* rb = g->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* w = g->AddComponent<Weaver>();
    w->body = rb;
    w->stage = i;
    w->lane = kLaneX[i];
    w->phase = float(i) * 1.7f;
    racers.push_back(w);
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* g = GameObject::create("bot" + std::to_string(i));
    g->tag = "Bot";
    float x = kLaneX[i == 0 ? 0 : i + 1];
    g->transform()->setPosition({x, 0, 2});
    auto* col = g->AddComponent<CapsuleCollider>();
    col->radius = 0.4f;
    col->height = 1.8f;
    col->center = {0, 0.9f, 0};
    g->AddComponent<Rigidbody>()->isKinematic = true;
    auto* agent = g->AddComponent<NavMeshAgent>();
    agent->speed = 4.5f;
    auto* c = g->AddComponent<Crosser>();
    c->agent = agent;
    c->ends[0] = {x, stageY(kStages - 1), stageZ(kStages - 1) + 10};
    c->ends[1] = {x, 0, 2};
    bots.push_back(c);
  }
}

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct WorldRun {
  double ratio = 0, physicsUs = 0, navUs = 0, buildMs = 1e9;
  int polys = 0, legs = 0;
  long touches = 0;
};

// One whole run in a fresh engine: build the level, its mesh, then step it.
bool runOnce(int frames, WorldRun& out) {
  const float dt = 1.0f / 60.0f;
  Engine e;
  e.createScene("World");
  e.system<StepStart>();
  e.system<StepEnd>();
  Navigation& nav = e.system<Navigation>();
  std::vector<Crosser*> bots;
  std::vector<Weaver*> racers;
  buildLevel(bots, racers);

  // The level's mesh from its colliders, built a few times: the best is the figure.
  for (int i = 0; i < 3; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    if (!nav.rebuild()) return false;
    out.buildMs = std::min(out.buildMs, since(t0) * 1000.0);
  }

  gStepTimer = {};
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) e.frame(dt);
  double wall = since(t0);

  for (Crosser* c : bots) out.legs += c->legs;
  for (Weaver* w : racers) out.touches += w->touches;
  out.ratio = frames * double(dt) / wall;
  out.physicsUs = gStepTimer.steps ? gStepTimer.totalUs / double(gStepTimer.steps) : 0.0;
  out.navUs = nav.stats().updateUsTotal / frames;
  out.polys = nav.polygonCount();
  return true;
}

std::string run(const BenchOptions& o) {
  const int frames = o.frames > 0 ? o.frames : 7200;  // 120 game seconds
  Log::setQuiet(true);
  // Three independent runs of the same world; the fastest is the figure, as a shared machine's
  // noise only ever slows a run down.
  WorldRun best;
  double bestBuild = 1e9;
  for (int k = 0; k < 3; ++k) {
    WorldRun r;
    if (!runOnce(frames, r)) return "";
    bestBuild = std::min(bestBuild, r.buildMs);
    if (r.ratio > best.ratio) best = r;
  }
  Log::setQuiet(false);
  return JsonLine()
      .text("bench", "world")
      .fixed("ratio", best.ratio, 1)
      .fixed("physics_us", best.physicsUs, 2)
      .fixed("nav_us", best.navUs, 2)
      .fixed("navbuild_ms", bestBuild, 2)
      .integer("nav_polys", best.polys)
      .integer("legs", best.legs)
      .integer("tile_touches", best.touches)
      .integer("runs", 3)
      .str();
}

Registrar reg("world", run);

}  // namespace
}  // namespace flurry::bench
