#include "app/render_bench.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/audio_sdl.h"
#include "app/game_session.h"
#include "app/gl.h"
#include "app/race_run.h"
#include "app/renderer_gl.h"
#include "app/sdl_window.h"
#include "app/startup_prep.h"
#include "app/ui_bridge.h"
#include "app/ui_renderer_gl.h"
#include "app/window_app.h"
#include "flow/game_play_manager.h"
#include "platform/engine.h"
#include "platform/json_line.h"
#include "platform/log.h"
#include "platform/render_world.h"
#include "scenes/level_file.h"
#include "state/levels_number_manager.h"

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

int busiestLevel() {
  const LevelsNumberManager& cat = LevelsNumberManager::shipped();
  int best = 0, most = -1;
  for (int i = 0; i < cat.sceneCount(); ++i) {
    auto setup = readLevelFile(LevelsNumberManager::levelsDir() + "/" + cat.levelFiles[size_t(i)]);
    if (!setup) continue;
    int things = 0;
    for (const StageSetup& s : setup->stages) things += s.cols * s.rows + 4 + int(s.hazards.size()) * 10;
    if (things > most) most = things, best = i;
  }
  return best;
}

namespace {
// One timed race: its frame times and what it drew.
struct RenderPass {
  std::vector<double> times;  // ms, race frames after the warm-up
  long triangles = 0;
  int drawCalls = 0, width = 0, height = 0;
  std::string result;
  double p95() const { return percentile(times, 0.95); }
};

// A fresh session in `dir` plays the race from the start-up scene, drawn into the open window,
// as the window runs the game: real frame deltas. The renderers are made on the first pass,
// once there is a scene to draw; `startupMs` is set by the first frame of the first pass.
bool renderOnePass(const Options& o, SdlWindow& window, std::unique_ptr<RendererGl>& renderer, std::unique_ptr<UiRendererGl>& ui,
                   int frames, RenderPass& out, double* startupMs) {
  Session s;
  std::string error;
  if (!openSession(o, s, error, /*openStartScene=*/false)) {
    Log::error("render bench: " + error);
    return false;
  }
  s.engine = std::make_unique<Engine>();
  RenderWorld::install();
  RenderWorld& world = s.engine->system<RenderWorld>();
  bool ok = true;
  if (!renderer) {
    renderer = std::make_unique<RendererGl>();
    ui = std::make_unique<UiRendererGl>();
    ok = renderer->init() && ui->init();
  }
  if (ok) {
    int w = 0, h = 0;
    window.drawableSize(w, h);
    world.screenWidth = w;
    world.screenHeight = h;
    openFirstScene(o);
    RaceDriver race(o);
    out.times.reserve(size_t(frames));
    int racingFrames = 0;
    auto last = std::chrono::steady_clock::now();
    for (long i = 0; i < 60L * 600 && int(out.times.size()) < frames; ++i) {
      window.drawableSize(w, h);
      auto now = std::chrono::steady_clock::now();
      const float dt = std::chrono::duration<float>(now - last).count();
      const double ms = std::chrono::duration<double, std::milli>(now - last).count();
      last = now;
      const bool racing = GamePlayManager::instance && GamePlayManager::instance->raceStarted;
      if (racing && ++racingFrames > kWarmupFrames) out.times.push_back(ms);
      pollSdlAudio();
      beginUiFrame(world);
      stepSession(s, i == 0 ? 1.0f / 60.0f : dt);
      const bool over = race.step();
      world.takeViewFromCameras();
      finishUiFrame(world);
      renderer->render(world, w, h);
      ui->render(world.ui, renderer->textures(), w, h);
      window.swap();
      if (i == 0 && startupMs) *startupMs = msSinceProcessStart();
      if (racing) {
        out.triangles = std::max(out.triangles, renderer->stats().triangles);
        out.drawCalls = std::max(out.drawCalls, renderer->stats().drawCalls + ui->drawCalls());
      }
      if (over) break;
    }
    out.width = w, out.height = h;
    out.result = race.result().empty() ? "racing" : race.result();
  }
  closeSession(s);
  return ok;
}
}  // namespace

std::string runRenderBench(int frames, int level, const std::string& dataDir) {
  if (frames <= 0) frames = 600;
  std::string dir = dataDir;
  const bool ownDir = dir.empty();
  if (ownDir) {
    std::string pattern = (std::filesystem::temp_directory_path() / "flurry-render-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return "";
    dir = pattern;
  }
  Options o;
  o.seed = 1;
  o.level = level >= 0 ? level : busiestLevel();
  o.autoplay = "pilot";
  o.width = 1280;
  o.height = 720;

  std::optional<StartupPrep> prep;  // as the game's window does
  SdlWindow window;
  std::string error;
  if (window.open("Flurry render bench", o.width, o.height, false, false, error, [&] { prep.emplace(); }) !=
      SdlWindow::Failure::None) {
    Log::error("render bench: cannot open a window: " + error);
    return "";
  }
  startSdlAudio();
  // The same race three times, each from a fresh folder: the machine only ever slows a run
  // down, so the pass with the lowest p95 is the one to go by; all three are reported. The
  // start-up is the first pass's, from the process start.
  constexpr int kPasses = 3;
  std::vector<RenderPass> passes(kPasses);
  double startupMs = 0;
  std::unique_ptr<RendererGl> renderer;
  std::unique_ptr<UiRendererGl> ui;
  bool ok = true;
  for (int k = 0; k < kPasses && ok; ++k) {
    o.dataDir = (std::filesystem::path(dir) / ("pass" + std::to_string(k))).string();
    ok = renderOnePass(o, window, renderer, ui, frames, passes[size_t(k)], k == 0 ? &startupMs : nullptr);
  }
  std::string line;
  if (ok) {
    const RenderPass* best = &passes[0];
    std::vector<std::string> p95s;
    for (const RenderPass& p : passes) {
      if (p.p95() < best->p95()) best = &p;
      p95s.push_back(JsonLine::fixedText(p.p95(), 3));
    }
    const double p50 = percentile(best->times, 0.50), p95 = best->p95(), p99 = percentile(best->times, 0.99);
    line = JsonLine()
               .text("bench", "render")
               .integer("level", *o.level)
               .integer("frames", int(best->times.size()))
               .integer("width", best->width)
               .integer("height", best->height)
               .fixed("p50_ms", p50, 3)
               .fixed("p95_ms", p95, 3)
               .fixed("p99_ms", p99, 3)
               .raw("p95_runs", JsonLine::array(p95s))
               .fixed("budget_ratio", p95 / 16.67, 3)
               .fixed("startup_ms", startupMs, 1)
               .integer("max_triangles", best->triangles)
               .integer("max_draw_calls", best->drawCalls)
               .text("race", best->result)
               .text("renderer", window.glRenderer())
               .str();
  }
  ui.reset();
  renderer.reset();
  closeSdlAudio();
  if (ownDir) std::filesystem::remove_all(dir);
  return line;
}

}  // namespace flurry::app
