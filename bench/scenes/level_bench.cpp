// "levels": what each main level costs when it opens and while it is raced. Per level: the time
// to expand its file into the object tree, the nav mesh build (time and polygons), the
// colliders, and the mean frame with four kinematic racers sweeping its first stage's tiles.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/json_line.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/physics_world.h"
#include "platform/rendering.h"
#include "platform/trail.h"
#include "scenes/bench_registry.h"
#include "scenes/level_builder.h"
#include "state/level_behaiour.h"
#include "state/levels_number_manager.h"

namespace flurry::bench {
namespace {

// Uses the steady clock, so a change to the system time during a run can't distort a measurement.
double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Measures the levels one after another and returns one JSON line. An unreadable level file or a
// failed nav mesh build returns an empty string at once, which also drops the levels already
// measured.
std::string run(const BenchOptions& o) {
  const int frames = o.frames > 0 ? o.frames : 300;
  const LevelsNumberManager& cat = LevelsNumberManager::shipped();
  std::vector<std::string> levels;
  double worstBuild = 0, worstFrame = 0;
  for (int i = 0; i < cat.sceneCount(); ++i) {
    // A fresh engine per level keeps the polygon and collider counts, and the frame cost, from
    // including objects of the level before.
    Engine engine;
    RenderWorld::install();
    engine.createScene("Level");
    auto setup = readLevelFile(LevelsNumberManager::levelsDir() + "/" + cat.levelFiles[size_t(i)]);
    if (!setup) return "";
    // The clock starts after the file has been read, so build_ms covers only the expansion into
    // objects.
    auto t0 = std::chrono::steady_clock::now();
    GameObject* root = LevelBuilder::build(*setup, "Layout");
    const double buildMs = msSince(t0);
    Navigation& nav = engine.system<Navigation>();
    if (!nav.rebuild()) return "";
    auto* lb = root->GetComponent<LevelBehaiour>();
    ColorPlacer* tiles = lb->tilesManager[0];
    // The first and last tile serve as opposite corners of the area swept below, so the first
    // stage must have at least one tile.
    const Vector3 a = tiles->tiles.front()->position(), b = tiles->tiles.back()->position();
    GameObject* racers[4];
    for (int r = 0; r < 4; ++r) {
      racers[r] = GameObject::create("Racer");
      racers[r]->tag = r == 0 ? "Player" : "Bot";
      racers[r]->AddComponent<CapsuleCollider>()->radius = 0.45f;
      racers[r]->AddComponent<Rigidbody>()->isKinematic = true;
      racers[r]->AddComponent<SnowTrail>();
    }
    // One untimed frame with the racers in place keeps their first-frame setup out of the mean.
    engine.frame(1 / 60.f);
    auto t1 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
      for (int r = 0; r < 4; ++r) {
        // Each racer zig-zags over the tiles at its own phase.
        float t = float(f) / 60.0f + float(r) * 1.3f;
        // Maps each sine from -1..1 to 0..1, so racers stay between the two corners. At f = 0
        // racer 0 has u = v = 0.5, the middle, while racer 1 has t = 1.3 and starts near the far
        // corner with u and v both above 0.99.
        float u = 0.5f + 0.5f * std::sin(t * 1.1f), v = 0.5f + 0.5f * std::sin(t * 0.37f + float(r));
        racers[r]->transform()->setPosition({a.x + (b.x - a.x) * u, a.y + 0.07f, a.z + (b.z - a.z) * v});
      }
      engine.frame(1 / 60.f);
    }
    // The total includes moving the racers as well as the engine's frames.
    const double frameMs = msSince(t1) / double(frames);
    worstBuild = std::max(worstBuild, buildMs);
    worstFrame = std::max(worstFrame, frameMs);
    levels.push_back(JsonLine()
                         .integer("level", i + 1)
                         .fixed("build_ms", buildMs, 2)
                         .fixed("nav_ms", nav.stats().lastBuildMs, 2)
                         .integer("nav_polys", nav.polygonCount())
                         .integer("colliders", (long long)engine.system<PhysicsWorld>().colliderCount())
                         .fixed("frame_ms", frameMs, 3)
                         .str());
  }
  return JsonLine()
      .text("bench", "levels")
      .integer("frames", frames)
      .raw("levels", JsonLine::array(levels))
      .fixed("worst_build_ms", worstBuild, 2)
      .fixed("worst_frame_ms", worstFrame, 3)
      .str();
}

const Registrar registrar("levels", run);

}  // namespace
}  // namespace flurry::bench
