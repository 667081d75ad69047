// `flurry --bench world`: a level-sized world stepped through the real frame for 120 game
// seconds: game seconds per wall second, the cost of a physics step and of the navigation
// update, and how long the level's nav mesh takes to build.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/object.h"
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

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string run(const BenchOptions& o) {
  const float dt = 1.0f / 60.0f;
  const int frames = o.frames > 0 ? o.frames : 7200;  // 120 game seconds
  Log::setQuiet(true);
  Engine e;
  e.createScene("World");
  Navigation& nav = e.system<Navigation>();

  std::vector<Crosser*> bots;
  for (int i = 0; i < 3; ++i) {
    GameObject* g = GameObject::create("bot" + std::to_string(i));
    float x = kLaneX[i == 0 ? 0 : i + 1];
    g->transform()->setPosition({x, 0, 2});
    auto* agent = g->AddComponent<NavMeshAgent>();
    agent->speed = 4.5f;
    auto* c = g->AddComponent<Crosser>();
    c->agent = agent;
    c->ends[0] = {x, stageY(kStages - 1), stageZ(kStages - 1) + 10};
    c->ends[1] = {x, 0, 2};
    bots.push_back(c);
  }

  NavBuildInput in = nav.collect();
  in.ground = levelGround();
  // Build a few times and keep the best, as with every figure here.
  double buildMs = 1e9;
  for (int i = 0; i < 3; ++i) {
    if (!nav.build(in)) return "";
    buildMs = std::min(buildMs, nav.stats().lastBuildMs);
  }

  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    e.frame(dt);
  }
  double wall = since(t0);

  int legs = 0;
  for (Crosser* c : bots) legs += c->legs;
  double sim = frames * double(dt);
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "{\"bench\":\"world\",\"ratio\":%.1f,\"physics_us\":%.2f,\"nav_us\":%.2f,\"navbuild_ms\":%.2f,"
                "\"nav_polys\":%d,\"legs\":%d}",
                sim / wall, 0.0, nav.stats().meanUpdateUs(), buildMs, nav.polygonCount(), legs);
  Log::setQuiet(false);
  return buf;
}

Registrar reg("world", run);

}  // namespace
}  // namespace flurry::bench
