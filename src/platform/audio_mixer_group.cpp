/*
 * Turns a group's decibel volume and mute switch into linear gain, multiplied along the parent
 * chain, which may continue into another mixer.
 */
#include "platform/audio_mixer_group.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_mixer.h"
#include "platform/log.h"

namespace flurry {

bool AudioMixerGroup::setVolumeDb(float dB) {
  // Checked before the clamp, which would let NaN through; infinities are refused too, not
  // clamped.
  if (!std::isfinite(dB)) {
    Log::error("AudioMixerGroup '" + name_ + "': volume is not a number; kept at " + std::to_string(volumeDb_) + " dB");
    return false;
  }
  volumeDb_ = std::clamp(dB, AudioMixer::kSilenceDb, AudioMixer::kMaxDb);
  return true;
}

float AudioMixerGroup::ownGain() const { return mute ? 0.0f : AudioMixer::dbToLinear(volumeDb_); }

float AudioMixerGroup::gain() const {
  float g = 1.0f;
  // setOutput refuses loops, but a bounded walk costs nothing and can never hang a frame.
  int depth = 0;
  for (const AudioMixerGroup* p = this; p && depth < 64; p = p->parent_.get(), ++depth) {
    // Gains multiply: a group at -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01.
    g *= p->ownGain();
    if (g == 0.0f) return 0.0f;
  }
  return g;
}

std::vector<std::string> AudioMixerGroup::exposedNames() const {
  std::vector<std::string> out;
  auto m = mixer_.lock();
  if (!m) return out;
  // An expired entry locks to null, so it never matches this group.
  for (auto& [param, group] : m->exposed_)
    if (group.lock().get() == this) out.push_back(param);
  return out;
}

}  // namespace flurry
