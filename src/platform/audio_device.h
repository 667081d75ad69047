#pragma once
// Where mixed sound goes. The audio system mixes on the main thread once a frame and hands the
// stereo frames to the current device: the null device in headless runs and tests, the SDL
// device in the window app (src/app/audio_sdl.h).
#include <memory>
#include <string>

namespace flurry {

/// One sound started by a source: what a device may record.
struct AudioPlayRecord {
  std::string clip;       ///< the clip's name
  std::string source;     ///< the name of the object the source sits on
  double time = 0;        ///< unscaled seconds since the run started (Time::unscaledTime)
  bool oneShot = false;   ///< layered with PlayOneShot rather than Play
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Output frames per second.
  virtual int sampleRate() const = 0;
  /// A short name for log lines ("null", "sdl").
  virtual std::string name() const = 0;
  /// How many frames to mix this frame when the frame's delta is worth `nominal` frames. A real
  /// device nudges it to keep its queue filled; the default takes the nominal count.
  virtual int framesToMix(int nominal) { return nominal; }
  /// How many frames the device could still queue now (0: it keeps no queue). Mixed ahead of a
  /// known stall (a scene load), they keep the sound going through it.
  virtual int framesRoom() const { return 0; }
  /// False when nobody will hear the frames: the mixer then keeps every voice's time without
  /// computing samples, and pushes silence.
  virtual bool wantsSamples() const { return true; }
  /// Takes `frames` stereo frames (interleaved left, right). Never blocks; a full queue drops.
  virtual void push(const float* interleaved, int frames) = 0;
  /// Told when a source starts a sound (default: ignored).
  virtual void notePlay(const AudioPlayRecord& record) {}

  /// The device new audio systems start with; null means each gets its own null device.
  static std::shared_ptr<AudioDevice> defaultDevice();
  /// Sets the device new audio systems start with (null: back to null devices).
  static void setDefault(std::shared_ptr<AudioDevice> device);
};

}  // namespace flurry
