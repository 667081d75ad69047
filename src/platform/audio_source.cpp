/*
 * Play and PlayOneShot turn clips into voices in live_, which the audio system then mixes and
 * advances. Stop and a restart hand sounding voices to the system's fade before erasing them.
 * Pause only sets a flag that the mixer reads.
 */
#include "platform/audio_source.h"

#include <algorithm>

#include "platform/audio_system.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace flurry {

namespace {
std::string ownerName(const AudioSource& s) { return s.gameObject() ? s.gameObject()->name : s.name; }
}  // namespace

void AudioSource::startVoice(const AudioClipPtr& c, float volumeScale, bool oneShot) {
  Voice v;
  v.clip = c;
  v.volumeScale = volumeScale;
  v.oneShot = oneShot;
  live_.voices.push_back(std::move(v));
  AudioSystem& sys = Engine::current().system<AudioSystem>();
  // Keeps the source in the system's list once; mix() clears the flag when it drops a source
  // without voices.
  if (!live_.registered) {
    live_.registered = true;
    sys.addSource(this);
  }
  sys.notePlay(*this, *c, oneShot);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::error("AudioSource on '" + ownerName(*this) + "': Play while disabled or inactive; nothing played");
    return;
  }
  live_.paused = false;
  // Restarting: the old main sound fades while the new one starts.
  if (AudioSystem* sys = Engine::current().findSystem<AudioSystem>()) sys->fadeOut(*this, true);
  // Must follow fadeOut, which copies the voices it fades. One-shots stay, and any that were
  // paused resume here.
  std::erase_if(live_.voices, [](const Voice& v) { return !v.oneShot; });
  if (clip) startVoice(clip, 1.0f, false);
}

void AudioSource::Stop() {
  if (!live_.voices.empty() && Engine::hasCurrent())
    if (AudioSystem* sys = Engine::current().findSystem<AudioSystem>()) sys->fadeOut(*this);
  live_.voices.clear();
  live_.paused = false;
}

void AudioSource::Pause() { live_.paused = true; }

void AudioSource::UnPause() { live_.paused = false; }

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!isActiveAndEnabled()) {
    Log::error("AudioSource on '" + ownerName(*this) + "': PlayOneShot while disabled or inactive; nothing played");
    return;
  }
  // A negative scale becomes 0: the voice runs silently and still counts as playing.
  startVoice(oneShot, std::max(0.0f, volumeScale), true);
}

bool AudioSource::isPlaying() const { return !live_.paused && !live_.voices.empty(); }

float AudioSource::time() const {
  // Positions are in clip frames: 22050 at 44100 Hz reads as 0.5 s.
  for (const Voice& v : live_.voices)
    if (!v.oneShot) return float(v.position / v.clip->frequency());
  return 0.0f;
}

void AudioSource::setTime(float seconds) {
  for (Voice& v : live_.voices) {
    if (v.oneShot) continue;
    double frames = double(std::max(0.0f, seconds)) * v.clip->frequency();
    // Stops at the last frame, even for a looping clip: seeking past the end of 100 frames gives
    // 99.
    v.position = std::min(frames, double(v.clip->samples() - 1));
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace flurry
