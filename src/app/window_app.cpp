#include "app/window_app.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "stb_image_write.h"

#include "app/audio_sdl.h"
#include "app/game_session.h"
#include "app/lobby_run.h"
#include "app/race_run.h"
#include "app/script_run.h"
#include "app/gl.h"
#include "app/input_sdl.h"
#include "app/render_bench.h"
#include "app/renderer_gl.h"
#include "app/sdl_window.h"
#include "app/startup_prep.h"
#include "app/ui_bridge.h"
#include "app/ui_renderer_gl.h"
#include "scenes/bench_registry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render_world.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "scenes/test_yard.h"

namespace flurry::app {

namespace {
const auto kStaticStart = std::chrono::steady_clock::now();

// `flurry --bench render` needs a GL context, so it lives here beside the window.
const bench::Registrar kRenderBench("render", [](const bench::BenchOptions& o) { return runRenderBench(o.frames, o.level, o.dataDir); });
}  // namespace

double msSinceProcessStart() {
  // The kernel's start time counts the loader and static start-up too, which a clock read in
  // main() would miss. Both it and the uptime are in seconds since boot.
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ifstream up("/proc/uptime");
  double uptime = -1;
  up >> uptime;
  size_t close = stat.rfind(')');
  long ticks = sysconf(_SC_CLK_TCK);
  if (close != std::string::npos && ticks > 0 && uptime > 0) {
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    unsigned long long start = 0;
    for (int i = 3; i <= 22 && fields >> f; ++i)
      if (i == 22) start = std::strtoull(f.c_str(), nullptr, 10);
    double startS = double(start) / double(ticks);
    if (start > 0 && uptime >= startS) return (uptime - startS) * 1000.0;
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStaticStart).count();
}

bool writeFramebufferPng(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  std::vector<unsigned char> px(size_t(width) * size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL reads bottom row first; a PNG starts at the top. Alpha is forced opaque so viewers
  // never show the blended UI as holes.
  std::vector<unsigned char> flipped(px.size());
  const size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy(px.begin() + std::ptrdiff_t(size_t(height - 1 - y) * row), px.begin() + std::ptrdiff_t(size_t(height - y) * row),
              flipped.begin() + std::ptrdiff_t(size_t(y) * row));
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), int(row))) {
    Log::error("screenshot: cannot write " + path);
    return false;
  }
  return true;
}

namespace {

// Everything a window run opens, closed in the reverse order however the run ends: the
// renderers, the sound device (whose open may still be under way) and the input, the session
// (engine and store), the window last.
struct WindowRun {
  SdlWindow window;
  Session session;
  bool sessionOpen = false;
  bool audioOpen = false;
  bool inputOpen = false;
  std::optional<RendererGl> renderer;
  std::optional<UiRendererGl> ui;

  WindowRun() = default;
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;
  ~WindowRun() {
    ui.reset();
    renderer.reset();
    if (audioOpen) closeSdlAudio();
    if (inputOpen) closeInputDevices();
    if (sessionOpen) closeSession(session);
  }
};

// Screenshots and timed runs step a fixed 1/60 s and never wait for the display, so they give
// the same picture every time.
bool takesFixedFrames(const Options& o) { return !o.screenshot.empty() || o.runSeconds >= 0; }

// Each step below returns 0 when done, else the exit status, with a line saying why.

int openWindow(const Options& o, SdlWindow& window, std::optional<StartupPrep>& prep) {
  std::string error;
  auto failure = window.open("Flurry", o.width, o.height, o.fullscreen, !takesFixedFrames(o), error, [&] { prep.emplace(); });
  if (failure == SdlWindow::Failure::NoDisplay) {
    std::string why = error == "no display" ? "" : " (" + error + ")";
    std::fprintf(stderr, "flurry: no display to open a window on%s: set DISPLAY or pass --headless\n", why.c_str());
    return 2;
  }
  if (failure != SdlWindow::Failure::None) {
    Log::error("window: " + error);
    return 1;
  }
  return 0;
}

// The session with an engine that draws, and the sound and input devices.
int openGame(const Options& o, WindowRun& run) {
  std::string error;
  if (!openSession(o, run.session, error, /*openStartScene=*/false)) {
    std::fprintf(stderr, "flurry: %s\n", error.c_str());
    return 1;
  }
  run.sessionOpen = true;
  run.session.engine = std::make_unique<Engine>();
  RenderWorld::install();
  run.session.engine->system<RenderWorld>();
  openInputDevices();
  run.inputOpen = true;
  // Last of SDL's subsystems: the sound device opens beside the first frames.
  startSdlAudio();
  run.audioOpen = true;
  return 0;
}

int openRenderers(WindowRun& run) {
  run.renderer.emplace();
  run.ui.emplace();
  if (!run.renderer->init() || !run.ui->init()) {
    Log::error("renderer: the GL driver refused the shaders; see the lines above");
    return 1;
  }
  return 0;
}

// The first scene, laid out for the window's size.
int openScene(const Options& o, WindowRun& run) {
  RenderWorld& world = run.session.engine->system<RenderWorld>();
  int w = 0, h = 0;
  run.window.drawableSize(w, h);
  world.screenWidth = w;
  world.screenHeight = h;
  if (!openFirstScene(o)) {
    std::fprintf(stderr, "flurry: no scene named '%s'\n", o.scene.c_str());
    return 2;
  }
  return 0;
}

// A script plays in the window as it does headless, and its shots are of the window.
int loadScript(const Options& o, std::optional<ScriptPlayer>& script) {
  if (o.script.empty()) return 0;
  std::string error;
  std::vector<ScriptStep> steps;
  if (!readScript(o.script, steps, error)) {
    std::fprintf(stderr, "flurry: %s\n", error.c_str());
    return 1;
  }
  script.emplace(std::move(steps));
  return 0;
}

// Hands the window's events to the input and the engine; false once the window is closed.
bool pumpEvents(SdlWindow& window, Engine& engine) {
  SDL_Event ev;
  beginInputFrame();
  bool running = true;
  while (SDL_PollEvent(&ev)) {
    feedSdlEvent(ev);
    switch (ev.type) {
      case SDL_QUIT: running = false; break;
      case SDL_KEYDOWN:
        if (ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) window.toggleFullscreen();
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.sendApplicationPause(true);
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.sendApplicationPause(false);
        break;
      default: break;
    }
  }
  return running;
}

// Frames until the window closes, a timed run or a screenshot has its frames, or a script
// ends. A race run steers (or lets stand) the player in the window too; the window stays open
// on the result so it can be watched.
int runFrames(const Options& o, WindowRun& run, std::optional<RaceDriver>& race, std::optional<ScriptPlayer>& script) {
  const bool fixedFrames = takesFixedFrames(o);
  const long fixedFrameCount = o.runSeconds >= 0 ? std::max(1L, std::lround(o.runSeconds * 60.0)) : 0;
  Engine& engine = *run.session.engine;
  RenderWorld& world = engine.system<RenderWorld>();
  long framesRun = 0;
  int w = 0, h = 0;
  auto last = std::chrono::steady_clock::now();
  bool firstFrame = true;
  while (pumpEvents(run.window, engine)) {
    run.window.drawableSize(w, h);
    world.screenWidth = std::max(1, w);
    world.screenHeight = std::max(1, h);
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (fixedFrames) dt = 1.0f / 60.0f;
    pollSdlAudio();
    beginUiFrame(world);
    stepSession(run.session, dt);
    if (race) race->step();
    else if (!script) autoplayFrame();  // a --mode goldrush|monster run opens from the menu
    if (script) {
      script->framePassed(dt);
      autoplayFrame();
      if (const std::string left = takeLobbyResult(); !left.empty()) std::printf("%s\n", left.c_str());
    }
    world.takeViewFromCameras();
    finishUiFrame(world);
    ++framesRun;

    // A minimised window keeps the game going but draws nothing and sleeps a frame's worth,
    // so it does not spin a core.
    const bool hidden = (SDL_GetWindowFlags(run.window.handle()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    if (hidden && !fixedFrames) {
      SDL_Delay(16);
      continue;
    }
    run.renderer->render(world, w, h);
    run.ui->render(world.ui, run.renderer->textures(), w, h);
    if (script) {
      auto windowShot = [&](const std::string& file) {
        const bool ok = writeFramebufferPng(file, w, h);
        return shotLine(file, ok ? "" : "not written");
      };
      if (script->advance(windowShot)) {
        std::printf("%s\n", summaryLine(run.session).c_str());
        std::fflush(stdout);
        break;
      }
    }
    bool lastFrame = fixedFrames && framesRun >= fixedFrameCount;
    if (lastFrame && !o.screenshot.empty()) {
      if (!writeFramebufferPng(o.screenshot, w, h)) return 1;
      Log::info("screenshot: wrote " + o.screenshot);
    }
    run.window.swap();
    if (firstFrame) {
      firstFrame = false;
      Log::info("window: first frame after " + std::to_string(int(msSinceProcessStart())) + " ms on " +
                run.window.glRenderer());
    }
    if (lastFrame) break;
  }
  if (o.runSeconds >= 0) std::printf("%s\n", summaryLine(run.session).c_str());
  return 0;
}

}  // namespace

int runWindowed(const Options& o) {
  std::optional<StartupPrep> prep;
  WindowRun run;
  if (int status = openWindow(o, run.window, prep)) return status;
  if (int status = openGame(o, run)) return status;
  if (int status = openRenderers(run)) return status;
  if (int status = openScene(o, run)) return status;
  std::optional<RaceDriver> race;
  if (isRaceRun(o)) race.emplace(o);
  std::optional<ScriptPlayer> script;
  if (int status = loadScript(o, script)) return status;
  return runFrames(o, run, race, script);
}

}  // namespace flurry::app
