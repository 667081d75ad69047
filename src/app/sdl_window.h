#pragma once
// The game's SDL window with its OpenGL 3.3 core context.
#include <functional>
#include <string>

struct SDL_Window;

namespace flurry::app {

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Why open() failed.
  enum class Failure { None, NoDisplay, NoContext };
  /// Initialises SDL video and opens a resizable window of `width` × `height` pixels with a GL
  /// context made current. On failure sets `error` to one line. `videoUp`, when given, runs
  /// once SDL's video is up and before the window and its GL driver are made (the slow part):
  /// the place to start helper threads, as SDL's own start may fork a child process, which
  /// must not find another thread holding a lock.
  Failure open(const char* title, int width, int height, bool fullscreen, bool vsync, std::string& error,
               const std::function<void()>& videoUp = nullptr);
  /// Switches between a window and full screen on the desktop's resolution; back in a window it
  /// has the size and place it had before, with or without a window manager.
  void toggleFullscreen();
  /// Presents the frame drawn since the last swap.
  void swap();
  /// Size of the GL drawable in pixels (may differ from the window size on high-DPI screens).
  void drawableSize(int& w, int& h) const;
  /// The renderer string of the GL driver ("llvmpipe (LLVM 15.0.6, 256 bits)"...).
  std::string glRenderer() const;
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlInited_ = false;
  bool fullscreen_ = false;
  // The window's size and place before full screen, pixels (0: never left a window).
  int windowedW_ = 0, windowedH_ = 0, windowedX_ = 0, windowedY_ = 0;
};

}  // namespace flurry::app
