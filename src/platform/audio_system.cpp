#include "platform/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_listener.h"
#include "platform/audio_mixer.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/null_audio_device.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace flurry {

namespace {

// The master limiter's release: after a loud moment the gain comes back to 1 with this time
// constant, slow enough not to pump on a drum of one-shots.
constexpr double kLimiterReleaseSeconds = 0.08;

float clampOr(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }

// Left/right gains for a pan position: the centre keeps both sides at full, as 2D sound expects.
void panGains(float pan, float& left, float& right) {
  pan = clampOr(pan, -1.0f, 1.0f, 0.0f);
  left = pan > 0 ? 1.0f - pan : 1.0f;
  right = pan < 0 ? 1.0f + pan : 1.0f;
}

float rolloff(const AudioSource& s, float distance) {
  float minD = clampOr(s.minDistance, 0.0001f, 1e9f, 1.0f);
  float maxD = std::max(minD, clampOr(s.maxDistance, 0.0001f, 1e9f, 500.0f));
  if (distance <= minD) return 1.0f;
  if (s.rolloffMode == AudioRolloffMode::Linear) return distance >= maxD ? 0.0f : 1.0f - (distance - minD) / (maxD - minD);
  return minD / std::min(distance, maxD);
}

}  // namespace

AudioSystem::AudioSystem() : device_(AudioDevice::defaultDevice()) {
  if (!device_) device_ = std::make_shared<NullAudioDevice>();
}

AudioSystem::~AudioSystem() = default;

NullAudioDevice* AudioSystem::nullDevice() const { return dynamic_cast<NullAudioDevice*>(device_.get()); }

void AudioSystem::setDevice(std::shared_ptr<AudioDevice> device) {
  device_ = device ? std::move(device) : std::make_shared<NullAudioDevice>();
  frameDebt_ = 0;
}

AudioListener* AudioSystem::listener() const {
  std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
  for (auto& l : listeners_)
    if (l->isActiveAndEnabled()) return l.get();
  return nullptr;
}

void AudioSystem::addSource(AudioSource* s) { sources_.emplace_back(s); }

void AudioSystem::addListener(AudioListener* l) {
  for (auto& r : listeners_)
    if (r.get() == l) return;
  listeners_.emplace_back(l);
}

void AudioSystem::notePlay(const AudioSource& s, const AudioClip& clip, bool oneShot) {
  AudioPlayRecord r;
  r.clip = clip.name();
  r.source = s.gameObject() ? s.gameObject()->name : s.name;
  r.time = Time::unscaledTime;
  r.oneShot = oneShot;
  device_->notePlay(r);
}

std::shared_ptr<AudioMixer> AudioSystem::mixer(const std::string& name) {
  for (auto& m : mixers_)
    if (m->name() == name) return m;
  mixers_.push_back(AudioMixer::create(name));
  return mixers_.back();
}

std::shared_ptr<AudioMixer> AudioSystem::findMixer(const std::string& name) const {
  for (auto& m : mixers_)
    if (m->name() == name) return m;
  return nullptr;
}

int AudioSystem::voiceCount() const {
  int n = 0;
  for (auto& s : sources_)
    if (s) n += s->voiceCount();
  return n;
}

void AudioSystem::afterLateUpdate(float) {
  const int rate = device_->sampleRate();
  frameDebt_ += double(Time::unscaledDeltaTime) * rate;
  int nominal = int(frameDebt_);
  frameDebt_ -= nominal;
  int frames = device_->framesToMix(nominal);
  // The frame ends with a scene load, which holds the main thread a while: the device's queue is
  // filled to the brim first, so the music plays on through it instead of dropping to silence.
  if (Engine::hasCurrent() && Engine::current().sceneLoadPending()) frames = std::max(frames, device_->framesRoom());
  frames = std::clamp(frames, 0, rate);
  timeOnly_ = !device_->wantsSamples();
  mix(frames, buffer_);
  timeOnly_ = false;
  device_->push(buffer_.data(), frames);
}

void AudioSystem::mix(int frames, std::vector<float>& out) {
  // No one hears a time-only mix (a headless run): the voices move on as a silent mix moves
  // them, nothing is written, so what the buffer held (silence) still stands, and what was
  // fading out fades unheard.
  if (timeOnly_) {
    tails_.clear();
    out.resize(size_t(std::max(frames, 0)) * 2, 0.0f);
  } else {
    out.assign(size_t(std::max(frames, 0)) * 2, 0.0f);
  }
  const AudioListener* lis = timeOnly_ ? nullptr : listener();
  for (size_t i = 0; i < sources_.size();) {
    AudioSource* s = sources_[i].get();
    if (s && !s->live_.voices.empty()) {
      if (frames > 0) mixSource(*s, lis, frames, out.data());
      ++i;
      continue;
    }
    if (s) s->live_.registered = false;  // it registers again with its next sound
    sources_.erase(sources_.begin() + std::ptrdiff_t(i));
  }
  if (timeOnly_) return;
  if (frames > 0) mixTails(frames, out.data());
  limit(out);
}

// A frame that would pass the ceiling pulls the gain down to meet it at once (both channels
// alike, so the stereo picture holds); the gain then recovers over kLimiterReleaseSeconds. No
// sample leaves above the ceiling, and nothing is clipped.
void AudioSystem::limit(std::vector<float>& out) {
  const float release = float(1.0 - std::exp(-1.0 / (kLimiterReleaseSeconds * device_->sampleRate())));
  float g = limiterGain_;
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    float& l = out[i];
    float& r = out[i + 1];
    if (!std::isfinite(l)) l = 0.0f;
    if (!std::isfinite(r)) r = 0.0f;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    g += (1.0f - g) * release;
    if (peak * g > kLimiterCeiling) g = kLimiterCeiling / peak;
    l *= g;
    r *= g;
  }
  limiterGain_ = g;
}

double AudioSystem::stepOf(const AudioSource& s, const AudioClip& c) const {
  return double(clampOr(s.pitch, 0.0f, 3.0f, 1.0f)) * c.frequency() / device_->sampleRate();
}

void AudioSystem::fadeOut(const AudioSource& s, bool mainOnly) {
  for (const AudioSource::Voice& v : s.live_.voices) {
    if (v.lastLeft <= 0 && v.lastRight <= 0) continue;  // never heard, or already silent
    if (mainOnly && v.oneShot) continue;
    Tail t;
    t.voice = v;
    t.step = stepOf(s, *v.clip);
    t.looping = !v.oneShot && s.loop;
    t.total = t.left = std::max(1, int(kFadeSeconds * device_->sampleRate()));
    tails_.push_back(std::move(t));
  }
}

void AudioSystem::mixSource(AudioSource& s, const AudioListener* lis, int frames, float* out) {
  if (s.live_.paused || (AudioListener::pause && !s.ignoreListenerPause)) {
    // Held: let what was heard fade out, and come back in from silence on resume.
    fadeOut(s);
    for (auto& v : s.live_.voices) v.lastLeft = v.lastRight = 0;
    return;
  }

  if (timeOnly_) {
    for (auto& v : s.live_.voices) {
      v.lastLeft = v.lastRight = 0;
      render(v, stepOf(s, *v.clip), !v.oneShot && s.loop, 0, 0, 0, 0, frames, nullptr);
    }
    std::erase_if(s.live_.voices, [](const AudioSource::Voice& v) { return v.position >= v.clip->samples(); });
    return;
  }
  float gain = clampOr(s.volume, 0.0f, 1.0f, 0.0f) * clampOr(AudioListener::volume, 0.0f, 1.0f, 0.0f);
  if (s.mute) gain = 0.0f;
  if (s.outputAudioMixerGroup) gain *= s.outputAudioMixerGroup->gain();

  float pan = s.panStereo;
  float blend = clampOr(s.spatialBlend, 0.0f, 1.0f, 0.0f);
  if (blend > 0.0f && lis) {
    Vector3 rel = s.transform()->position() - lis->transform()->position();
    float distance = rel.magnitude();
    gain *= 1.0f + (rolloff(s, distance) - 1.0f) * blend;
    // Keep the far side faintly audible: hard panning a 3D sound sounds like a broken headphone.
    float side = distance > 1e-4f ? Vector3::Dot(rel / distance, lis->transform()->right()) * 0.7f : 0.0f;
    pan = pan * (1.0f - blend) + side * blend;
  }
  float panL, panR;
  panGains(pan, panL, panR);

  for (auto& v : s.live_.voices) {
    const float targetL = gain * v.volumeScale * panL;
    const float targetR = gain * v.volumeScale * panR;
    const float fromL = v.lastLeft < 0 ? targetL : v.lastLeft;
    const float fromR = v.lastLeft < 0 ? targetR : v.lastRight;
    v.lastLeft = targetL;
    v.lastRight = targetR;
    render(v, stepOf(s, *v.clip), !v.oneShot && s.loop, fromL, fromR, targetL, targetR, frames, out);
  }
  std::erase_if(s.live_.voices, [](const AudioSource::Voice& v) { return v.position >= v.clip->samples(); });
}

void AudioSystem::mixTails(int frames, float* out) {
  for (Tail& t : tails_) {
    int count = std::min(frames, t.left);
    float from = float(t.left) / float(t.total), to = float(t.left - count) / float(t.total);
    render(t.voice, t.step, t.looping, t.voice.lastLeft * from, t.voice.lastRight * from, t.voice.lastLeft * to,
           t.voice.lastRight * to, count, out);
    t.left -= count;
  }
  std::erase_if(tails_, [](const Tail& t) { return t.left <= 0 || t.voice.position >= t.voice.clip->samples(); });
}

void AudioSystem::render(AudioSource::Voice& v, double step, bool looping, float fromL, float fromR, float toL,
                         float toR, int count, float* out) {
  const AudioClip& c = *v.clip;
  const int n = c.samples();
  if (step < 1e-6 || count <= 0) return;  // a stopped tape: it holds its place and makes no sound
  if (fromL == 0 && fromR == 0 && toL == 0 && toR == 0) {
    // Silent (muted group, muted source): keep time without touching samples.
    v.position += step * count;
  } else {
    const float* data = c.data().data();
    const bool stereo = c.channels() == 2;
    const float inv = 1.0f / float(count);
    double pos = v.position;
    for (int i = 0; i < count; ++i) {
      if (pos >= n) {
        if (!looping) break;
        pos = std::fmod(pos, double(n));
      }
      int i0 = int(pos);
      float frac = float(pos - i0);
      int i1 = i0 + 1 < n ? i0 + 1 : (looping ? 0 : i0);
      float l, r;
      if (stereo) {
        l = data[2 * i0] + (data[2 * i1] - data[2 * i0]) * frac;
        r = data[2 * i0 + 1] + (data[2 * i1 + 1] - data[2 * i0 + 1]) * frac;
      } else {
        l = r = data[i0] + (data[i1] - data[i0]) * frac;
      }
      float t = float(i + 1) * inv;
      out[2 * i] += l * (fromL + (toL - fromL) * t);
      out[2 * i + 1] += r * (fromR + (toR - fromR) * t);
      pos += step;
    }
    v.position = pos;
  }
  if (v.position >= n) v.position = looping ? std::fmod(v.position, double(n)) : double(n);
}

}  // namespace flurry
