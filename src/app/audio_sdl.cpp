#include "app/audio_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/audio_device.h"
#include "platform/audio_ring_buffer.h"
#include "platform/audio_system.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace flurry {

namespace {

// The main thread mixes a frame's worth of sound at a time; the card's thread pulls it out of a
// lock-free ring in small blocks. Keeping about 90 ms queued rides out a slow frame on two busy
// cores without adding noticeable delay to a button click; before a scene load the ring is
// filled up to its whole second, which outlasts the load.
constexpr double kTargetSeconds = 0.090;
constexpr double kLowSeconds = 0.050;
constexpr double kHighSeconds = 0.130;
constexpr double kRingSeconds = 1.0;

// The format record SDL_OpenAudioDevice fills in, named through the function's own signature.
template <class F>
struct FormatRecordOf;
template <class R, class A, class B, class C, class D, class E>
struct FormatRecordOf<R (*)(A, B, C, D, E)> {
  using type = std::remove_const_t<std::remove_pointer_t<C>>;
};
using AudioFormat = FormatRecordOf<decltype(&SDL_OpenAudioDevice)>::type;

class SdlAudioDevice final : public AudioDevice {
 public:
  ~SdlAudioDevice() override { shutdown(); }

  bool open() {
    AudioFormat want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id_ == 0) return false;
    rate_ = have.freq > 0 ? have.freq : 48000;
    ring_ = std::make_unique<AudioRingBuffer>(size_t(kRingSeconds * rate_));
    target_ = int(kTargetSeconds * rate_);
    low_ = int(kLowSeconds * rate_);
    high_ = int(kHighSeconds * rate_);
    // The card starts with the first mix (the ring exists; the callback may run from then on):
    // the game's first frame may be a while coming, and the wait is no falling behind.
    return true;
  }

  void shutdown() {
    if (id_ == 0) return;
    SDL_CloseAudioDevice(id_);  // waits for a running callback to return
    id_ = 0;
    // Said every time, so a log shows that a run filled no silence, not only that one did.
    char peak[32];
    std::snprintf(peak, sizeof peak, "%.1f dBFS", peak_ > 0.0f ? 20.0 * std::log10(double(peak_)) : -120.0);
    Log::info("audio: " + std::to_string(underrunFrames_.load()) + " frames of silence filled in where the game fell behind; peak " + peak);
  }

  int sampleRate() const override { return rate_; }
  std::string name() const override { return "sdl"; }

  int framesToMix(int nominal) override {
    if (!ring_ || id_ == 0) return nominal;
    const int queued = int(ring_->queued());
    int n = nominal;
    if (queued + n < low_) {
      n = target_ - queued;  // the card caught up with us (a stall, the first frame): refill
    } else if (queued + n > high_) {
      n = std::max(0, high_ - queued);  // running ahead of the card: let it drain a little
    }
    return std::clamp(n, 0, int(ring_->capacity()) - queued);
  }

  int framesRoom() const override { return ring_ ? int(ring_->capacity() - ring_->queued()) : 0; }

  void push(const float* interleaved, int frames) override {
    if (!ring_ || frames <= 0) return;
    for (int i = 0; i < frames * 2; ++i) peak_ = std::max(peak_, std::fabs(interleaved[i]));
    ring_->write(interleaved, size_t(frames));
    if (!playing_) {
      playing_ = true;
      SDL_PauseAudioDevice(id_, 0);
    }
  }

 private:
  static void callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    const size_t frames = size_t(len) / (2 * sizeof(float));
    auto* out = reinterpret_cast<float*>(stream);
    size_t got = self->ring_ ? self->ring_->read(out, frames) : 0;
    if (got < frames) {
      std::memset(out + got * 2, 0, (frames - got) * 2 * sizeof(float));
      if (self->started_.load(std::memory_order_relaxed)) self->underrunFrames_ += (long long)(frames - got);
    }
    if (got > 0) self->started_.store(true, std::memory_order_relaxed);
  }

  SDL_AudioDeviceID id_ = 0;
  int rate_ = 48000;
  int target_ = 0, low_ = 0, high_ = 0;
  std::unique_ptr<AudioRingBuffer> ring_;
  float peak_ = 0.0f;  // the loudest sample pushed (main thread only)
  bool playing_ = false;  // the card was started (at the first push)
  std::atomic<bool> started_{false};
  std::atomic<long long> underrunFrames_{0};
};

std::shared_ptr<SdlAudioDevice> gDevice;

// An open started by startSdlAudio(): the thread fills in the device or the reason, and only
// the main thread reads them, after the flag says it is done (and the thread is joined). An SDL
// thread, not a std::thread, so SDL frees what it keeps per thread (its error text) at the end.
struct Opening {
  SDL_Thread* thread = nullptr;
  std::atomic<bool> done{false};
  std::shared_ptr<SdlAudioDevice> device;
  std::string error;
};
Opening gOpening;

// SDL's side of the open, on whichever thread: no log, no engine, nothing the main thread holds.
// Giving up stops the subsystem here too: that waits for SDL's device-watching thread, which
// can sleep a tenth of a second.
std::shared_ptr<SdlAudioDevice> openDevice(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto dev = std::make_shared<SdlAudioDevice>();
  if (!dev->open()) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return dev;
}

// The main thread's side: says how it went and makes an opened device the engines' output.
bool attach(std::shared_ptr<SdlAudioDevice> dev, const std::string& error) {
  if (!dev) {
    Log::info("audio: no sound device (" + error + "); the game plays silently");
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::info("audio: " + std::string(driver ? driver : "?") + " output at " + std::to_string(dev->sampleRate()) + " Hz");
  gDevice = std::move(dev);
  AudioDevice::setDefault(gDevice);
  if (Engine::hasCurrent()) Engine::current().system<AudioSystem>().setDevice(gDevice);
  return true;
}

// Joins a started open and attaches what it made.
bool finishOpening() {
  SDL_WaitThread(gOpening.thread, nullptr);
  gOpening.thread = nullptr;
  gOpening.done = false;
  std::string error = std::move(gOpening.error);
  return attach(std::move(gOpening.device), error);
}

}  // namespace

bool openSdlAudio() {
  if (gDevice) return true;
  if (gOpening.thread) return finishOpening();
  std::string error;
  auto dev = openDevice(error);
  return attach(std::move(dev), error);
}

void startSdlAudio() {
  if (gDevice || gOpening.thread) return;
  gOpening.error.clear();
  gOpening.thread = SDL_CreateThread(
      [](void*) {
        gOpening.device = openDevice(gOpening.error);
        gOpening.done = true;
        return 0;
      },
      "flurry-audio-open", nullptr);
  if (!gOpening.thread) openSdlAudio();  // no thread to be had: open it here, as before
}

bool pollSdlAudio() {
  if (gOpening.thread && gOpening.done) return finishOpening();
  return gDevice != nullptr;
}

void closeSdlAudio() {
  if (gOpening.thread) finishOpening();
  if (!gDevice) return;
  if (Engine::hasCurrent())
    if (AudioSystem* sys = Engine::current().findSystem<AudioSystem>(); sys && &sys->device() == gDevice.get())
      sys->setDevice(nullptr);
  AudioDevice::setDefault(nullptr);
  gDevice->shutdown();
  gDevice.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool sdlAudioOpen() { return gDevice != nullptr; }

}  // namespace flurry
