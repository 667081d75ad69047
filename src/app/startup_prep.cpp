#include "app/startup_prep.h"

#include "app/renderer_gl.h"
#include "platform/audio_clips.h"
#include "platform/font.h"

namespace flurry::app {

StartupPrep::StartupPrep() {
  AudioClips::makeInBackground();
  // Both are made once, on first use behind a lock, so a caller that gets there first just
  // waits for the same result. Neither touches a registry the main thread fills meanwhile.
  fonts_ = std::thread([] {
    RendererGl::prepareWithoutGl();
    Font::prepare();
  });
}

StartupPrep::~StartupPrep() {
  if (fonts_.joinable()) fonts_.join();
}

}  // namespace flurry::app
