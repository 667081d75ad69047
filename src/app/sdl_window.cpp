#include "app/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(__linux__) && !defined(__ANDROID__)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Xlib's plain-word macros would clash with the names below.
#undef None
#undef Bool
#undef Status
#endif

#include <algorithm>
#include <cstdlib>

#include "app/gl.h"
#include "platform/log.h"
#include "platform/os.h"

namespace flurry::app {

SdlWindow::~SdlWindow() {
  if (sdlInited_) {
    Os::setLinkOpener(nullptr);
    Os::setKeepAwakeHook(nullptr);
  }
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (sdlInited_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlWindow::Failure SdlWindow::open(const char* title, int width, int height, bool fullscreen, bool vsync, std::string& error,
                                   const std::function<void()>& videoUp) {
#if defined(__linux__) && !defined(__ANDROID__)
  // Without an X or Wayland display SDL may still pick a console driver that cannot show a
  // window here; say plainly what is missing instead.
  auto empty = [](const char* v) { const char* s = std::getenv(v); return !s || !*s; };
  if (empty("DISPLAY") && empty("WAYLAND_DISPLAY") && empty("SDL_VIDEODRIVER")) {
    error = "no display";
    return Failure::NoDisplay;
  }
  // An X display only: go straight to X, so a display that cannot be reached fails with one
  // clear reason instead of SDL trying its other drivers (which print their own complaints).
  if (!empty("DISPLAY") && empty("WAYLAND_DISPLAY") && empty("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return Failure::NoDisplay;
  }
  sdlInited_ = true;
  // The OS layer's hooks: SDL's URL opener (no shell) and its screen-saver switch.
  Os::setLinkOpener([](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::error(std::string("os: SDL_OpenURL: ") + SDL_GetError());
    return false;
  });
  Os::setKeepAwakeHook([](bool awake) {
    if (awake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  });
  if (Os::keepScreenAwake()) SDL_DisableScreenSaver();
  // With a display that cannot be reached SDL falls back to its offscreen driver: a window
  // nobody sees. Only take that when it was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") && !(asked && *asked)) {
    error = std::string("cannot reach the display") + (std::getenv("DISPLAY") ? std::string(" ") + std::getenv("DISPLAY") : "");
    return Failure::NoDisplay;
  }
  if (videoUp) videoUp();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Full screen is entered after the window exists, the way F11 enters it, so it also works
  // without a window manager.
  fullscreen_ = false;
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    error = SDL_GetError();
    return Failure::NoDisplay;
  }
  SDL_SetWindowMinimumSize(window_, 64, 64);
  // Leaving a full screen it started in, the window takes the asked size, centred.
  windowedW_ = width, windowedH_ = height;
  windowedX_ = windowedY_ = int(SDL_WINDOWPOS_CENTERED);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("OpenGL 3.3 core is not available: ") + SDL_GetError();
    return Failure::NoContext;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
  if (fullscreen) {
    toggleFullscreen();
    windowedX_ = windowedY_ = int(SDL_WINDOWPOS_CENTERED);
  }
  return Failure::None;
}

namespace {
#if defined(__linux__) && !defined(__ANDROID__)
// Whether a window manager runs on the window's X display: one that follows the freedesktop
// rules names its check window on the root. Not on X: the platform's own full screen is trusted.
bool hasWindowManager(SDL_Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* d = info.info.x11.display;
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int rc = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
  const bool found = rc == Success && data && count == 1;
  if (data) XFree(data);
  return found;
}
#else
bool hasWindowManager(SDL_Window*) { return true; }
#endif
}  // namespace

void SdlWindow::toggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  // Full screen on the desktop is a request to the window manager; without one (a bare X
  // server, a kiosk) it would change nothing but SDL's idea of the size, so there the window
  // covers its display by itself, borderless, and comes back the same way.
  const bool managed = hasWindowManager(window_);
  if (fullscreen_) {
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    if (managed) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      return;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) {
      fullscreen_ = false;
      return;
    }
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  if (!managed) SDL_SetWindowBordered(window_, SDL_TRUE);
  // A window manager usually puts the old size back itself; set it anyway, as it was.
  if (windowedW_ > 0 && windowedH_ > 0) {
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
  }
}

void SdlWindow::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void SdlWindow::drawableSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

std::string SdlWindow::glRenderer() const {
  const GLubyte* s = context_ ? glGetString(GL_RENDERER) : nullptr;
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace flurry::app
