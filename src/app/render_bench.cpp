#include "app/render_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/gl.h"
#include "app/renderer_gl.h"
#include "app/sdl_window.h"
#include "app/ui_renderer_gl.h"
#include "app/window_app.h"
#include "platform/json_line.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render_world.h"
#include "platform/scene.h"
#include "app/ui_bridge.h"
#include "scenes/test_yard.h"
#include "scenes/yard_showcase.h"

namespace flurry::app {

namespace {
constexpr int kWarmupFrames = 10;  // the driver compiles its shader variants on first use

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = size_t(std::clamp(p * double(v.size() - 1) + 0.5, 0.0, double(v.size() - 1)));
  return v[i];
}
}  // namespace

std::string runRenderBench(int frames) {
  if (frames <= 0) frames = 600;
  SdlWindow window;
  std::string error;
  if (window.open("Flurry render bench", 1280, 720, false, false, error) != SdlWindow::Failure::None) {
    Log::error("render bench: cannot open a window: " + error);
    return "";
  }
  Engine engine;
  RenderWorld::install();
  RenderWorld& world = engine.system<RenderWorld>();
  RendererGl renderer;
  UiRendererGl ui;
  if (!renderer.init() || !ui.init()) return "";
  int w = 0, h = 0;
  window.drawableSize(w, h);
  world.screenWidth = w;
  world.screenHeight = h;
  // The busiest picture the yard makes: its hand-made race HUD under the real UI (the yard's
  // controls and the hub's panels), both laid out and drawn every frame.
  SceneManager::registerScene("RenderBenchYard", [](Scene& s) {
    buildTestYard(s, TestYardSetup{});
    addYardShowcase(GameObject::Find("Player"));
  });
  SceneManager::LoadScene("RenderBenchYard");
  engine.flushSceneLoads();

  std::vector<double> times;
  times.reserve(size_t(frames));
  double startupMs = 0;
  long triangles = 0;
  int drawCalls = 0, instances = 0, culled = 0;
  // FLURRY_RENDER_PROFILE=1 waits for the GPU after each phase and prints where the time goes.
  const bool profile = std::getenv("FLURRY_RENDER_PROFILE") != nullptr;
  double phase[4] = {0, 0, 0, 0};
  auto last = std::chrono::steady_clock::now();
  for (int i = 0; i < frames + kWarmupFrames; ++i) {
    window.drawableSize(w, h);
    auto t0 = std::chrono::steady_clock::now();
    beginUiFrame(world);
    engine.frame(1.0f / 60.0f);
    finishUiFrame(world);
    auto t1 = std::chrono::steady_clock::now();
    renderer.render(world, w, h);
    if (profile) glFinish();
    auto t2 = std::chrono::steady_clock::now();
    ui.render(world.ui, renderer.textures(), w, h);
    if (profile) glFinish();
    auto t3 = std::chrono::steady_clock::now();
    window.swap();
    if (profile) glFinish();
    auto t4 = std::chrono::steady_clock::now();
    if (profile && i >= kWarmupFrames) {
      using ms = std::chrono::duration<double, std::milli>;
      phase[0] += ms(t1 - t0).count(), phase[1] += ms(t2 - t1).count(), phase[2] += ms(t3 - t2).count(), phase[3] += ms(t4 - t3).count();
    }
    auto now = std::chrono::steady_clock::now();
    if (i == 0) startupMs = msSinceProcessStart();
    if (i >= kWarmupFrames) {
      times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      triangles = std::max(triangles, renderer.stats().triangles);
      drawCalls = std::max(drawCalls, renderer.stats().drawCalls + ui.drawCalls());
      instances = std::max(instances, renderer.stats().instances);
      culled = renderer.stats().culled;
    }
    last = now;
  }
  if (profile)
    std::fprintf(stderr, "render bench phases (ms/frame): engine %.2f  scene %.2f  ui %.2f  present %.2f\n", phase[0] / frames,
                 phase[1] / frames, phase[2] / frames, phase[3] / frames);
  double p50 = percentile(times, 0.50), p95 = percentile(times, 0.95), p99 = percentile(times, 0.99);
  return JsonLine()
      .text("bench", "render")
      .integer("frames", frames)
      .integer("width", w)
      .integer("height", h)
      .fixed("p50_ms", p50, 3)
      .fixed("p95_ms", p95, 3)
      .fixed("p99_ms", p99, 3)
      .fixed("budget_ratio", p95 / 16.67, 3)
      .fixed("startup_ms", startupMs, 1)
      .integer("max_triangles", triangles)
      .integer("max_draw_calls", drawCalls)
      .integer("max_instances", instances)
      .integer("culled", culled)
      .integer("ui_quads", int(world.ui.quads.size()))
      .text("renderer", window.glRenderer())
      .str();
}

}  // namespace flurry::app
