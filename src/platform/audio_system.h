#pragma once
// Mixes every playing source into stereo frames once a frame, on the main thread, after
// LateUpdate, and hands them to the current audio device. Sound advances by the frame's unscaled
// delta, so a time scale of 0 (a pause panel) leaves music running; AudioListener::pause holds it.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/ref.h"
#include "platform/volume_control.h"

namespace flurry {

class AudioClip;
class AudioListener;
class AudioMixer;
class NullAudioDevice;

class AudioSystem final : public EngineSystem {
 public:
  /// Starts with AudioDevice::defaultDevice(), or a fresh null device when none is set.
  AudioSystem();
  /// Sounds still playing simply end; the device stays with whoever else holds it.
  ~AudioSystem() override;

  /// The master limiter's ceiling: no mixed sample leaves louder than this (−1.2 dBFS, under
  /// the −1 dBFS a clean master keeps below).
  static constexpr float kLimiterCeiling = 0.87f;

  /// After cameras have moved (listener positions are final by then).
  int order() const override { return 100; }
  /// Mixes the frame's unscaled delta worth of sound (as many frames as the device asks for) and
  /// pushes it to the device.
  void afterLateUpdate(float dt) override;

  /// The device sound goes to; never null.
  AudioDevice& device() const { return *device_; }
  /// The device as a null device, or null when another one is in use (tests read its log).
  NullAudioDevice* nullDevice() const;
  /// Switches the output device (null: a fresh null device). Sounds keep playing.
  void setDevice(std::shared_ptr<AudioDevice> device);
  /// The device's output rate in frames per second.
  int sampleRate() const { return device_->sampleRate(); }

  /// The game's mixer of that name, made (with its "Master" group) on first use and kept for the
  /// engine's life, so every scene routes to the same groups.
  std::shared_ptr<AudioMixer> mixer(const std::string& name);
  /// The mixer of that name if it was made, else null.
  std::shared_ptr<AudioMixer> findMixer(const std::string& name) const;

  /// The named volume channels of the settings screen.
  VolumeControl& volumeControl() { return volume_; }
  /// The listener in use: the first enabled one, in the order they were enabled; null when none
  /// (then 3D sources are heard as if at the listener).
  AudioListener* listener() const;

  /// Mixes `frames` stereo frames into `out` (resized to frames * 2) and advances every source.
  /// The per-frame step calls it; benchmarks may call it directly.
  void mix(int frames, std::vector<float>& out);
  /// Sounds under way across every source (fade-outs of stopped sounds not counted).
  int voiceCount() const;
  /// Stopped or paused sounds still fading out.
  int fadingCount() const { return int(tails_.size()); }

  // Used by the components.
  /// Mixes `s` from now on until it has nothing left to play (a source adds itself).
  void addSource(AudioSource* s);
  /// Makes `l` a candidate listener (a listener adds itself when enabled).
  void addListener(AudioListener* l);
  /// Tells the device that `s` started `clip`.
  void notePlay(const AudioSource& s, const AudioClip& clip, bool oneShot);
  /// Hands what a source was last heard playing (only its main clip when mainOnly) to a short
  /// fade, so a stop never clicks.
  void fadeOut(const AudioSource& s, bool mainOnly = false);

  /// Length of the fade a stopped or paused sound gets, in seconds.
  static constexpr float kFadeSeconds = 0.008f;

 private:
  struct Tail {
    AudioSource::Voice voice;  // a copy; its last gains are where the fade starts
    double step = 1;
    bool looping = false;
    int total = 1, left = 1;  // fade length and what remains of it, in output frames
  };
  void mixSource(AudioSource& s, const AudioListener* lis, int frames, float* out);
  void limit(std::vector<float>& out);
  float limiterGain_ = 1.0f;  // the master limiter's gain, carried from one mix to the next
  bool timeOnly_ = false;  // this mix keeps the voices' time and computes no samples
  void mixTails(int frames, float* out);
  double stepOf(const AudioSource& s, const AudioClip& c) const;
  static void render(AudioSource::Voice& v, double step, bool looping, float fromL, float fromR, float toL, float toR,
                     int count, float* out);

  std::shared_ptr<AudioDevice> device_;
  VolumeControl volume_;
  std::vector<Ref<AudioSource>> sources_;
  mutable std::vector<Ref<AudioListener>> listeners_;
  std::vector<Tail> tails_;
  std::vector<std::shared_ptr<AudioMixer>> mixers_;
  std::vector<float> buffer_;
  double frameDebt_ = 0;  // fraction of a frame carried to the next engine frame
};

}  // namespace flurry
