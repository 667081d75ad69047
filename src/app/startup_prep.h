#pragma once
// The CPU-only work the first frames need — the synthesised sounds, the UI font, the name tags'
// atlas — started on helper threads as a window is being opened. Opening it mostly waits
// on the GL driver loading, so on two cores this work is done by the time the start-up scene
// asks for it; whatever is asked for sooner is waited for (or made) right there, so nothing
// changes but the time.
#include <thread>

namespace flurry::app {

class StartupPrep {
 public:
  /// Starts the helpers. Made once SDL's video is up (see SdlWindow::open), before the window.
  StartupPrep();
  /// Waits for the fonts (the sounds finish on their own thread, which the clip registry joins).
  ~StartupPrep();
  StartupPrep(const StartupPrep&) = delete;
  StartupPrep& operator=(const StartupPrep&) = delete;

 private:
  std::thread fonts_;
};

}  // namespace flurry::app
