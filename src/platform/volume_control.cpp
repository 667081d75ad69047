/*
 * Keeps a volume and a mute switch per named channel and turns them into a decibel level on a
 * mixer parameter. Setters change the stored state first and then push it out through apply, so
 * applyAll can replay the map at any time. Mixers are held weakly, so a channel outlives its mixer
 * and keeps its settings.
 */
#include "platform/volume_control.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_mixer.h"
#include "platform/log.h"

namespace flurry {

float VolumeControl::volumeToDb(float volume) {
  // Clamping alone would let NaN through; infinity of either sign also counts as 0 here.
  float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  // The 0.0001 floor keeps the logarithm finite at v = 0; halfway, v = 0.5 gives 20 *
  // log10(0.50005), about -6 dB.
  return 20.0f * std::log10(0.0001f + 0.9999f * v);
}

bool VolumeControl::addChannel(const std::string& channel, std::shared_ptr<AudioMixer> mixer,
                               const std::string& parameter, float volume) {
  if (!mixer) {
    Log::error("VolumeControl: channel '" + channel + "' needs a mixer; not added");
    return false;
  }
  // An existing entry is left as it is, so a rebind swaps the mixer and parameter while the volume
  // argument is ignored.
  auto [it, added] = channels_.try_emplace(channel);
  it->second.mixer = mixer;
  it->second.parameter = parameter;
  if (added) it->second.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  apply(channel, it->second);
  return true;
}

bool VolumeControl::hasChannel(const std::string& channel) const { return channels_.count(channel) > 0; }

std::vector<std::string> VolumeControl::channelNames() const {
  std::vector<std::string> out;
  for (auto& [name, c] : channels_) out.push_back(name);
  return out;
}

VolumeControl::Channel* VolumeControl::find(const std::string& channel, const char* action) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) {
    Log::error(std::string("VolumeControl: ") + action + " on unknown channel '" + channel + "'; ignored");
    return nullptr;
  }
  return &it->second;
}

void VolumeControl::setVolume(const std::string& channel, float volume) {
  Channel* c = find(channel, "setVolume");
  if (!c) return;
  if (!std::isfinite(volume)) {
    Log::error("VolumeControl: volume of '" + channel + "' is not a number; kept");
    return;
  }
  c->volume = std::clamp(volume, 0.0f, 1.0f);
  apply(channel, *c);
}

float VolumeControl::volume(const std::string& channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? 1.0f : it->second.volume;
}

void VolumeControl::setMuted(const std::string& channel, bool muted) {
  Channel* c = find(channel, "setMuted");
  if (!c) return;
  c->muted = muted;
  apply(channel, *c);
}

bool VolumeControl::muted(const std::string& channel) const {
  auto it = channels_.find(channel);
  return it != channels_.end() && it->second.muted;
}

void VolumeControl::applyAll() {
  for (auto& [name, c] : channels_) apply(name, c);
}

void VolumeControl::apply(const std::string& name, const Channel& c) {
  auto mixer = c.mixer.lock();
  if (!mixer) return;  // the mixer went with its scene; applyAll after rebinding restores it
  // Muting never touches c.volume, so unmuting brings back the earlier level, including one set
  // while muted.
  mixer->SetFloat(c.parameter, c.muted ? AudioMixer::kSilenceDb : volumeToDb(c.volume));
}

}  // namespace flurry
