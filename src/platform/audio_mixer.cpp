/*
 * Builds a tree of groups and lets game code set their volumes in decibels through named
 * parameters. Groups hold their parent strongly but their mixer weakly, so a group in use keeps
 * its route alive without keeping the mixer. The parent links set by addGroup and setOutput are
 * what a group later walks to work out its gain.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace flurry {

std::shared_ptr<AudioMixer> AudioMixer::create(const std::string& name) {
  // The constructor is private, so make_shared could not call it.
  std::shared_ptr<AudioMixer> m(new AudioMixer());
  m->name_ = name;
  std::shared_ptr<AudioMixerGroup> master(new AudioMixerGroup());
  master->name_ = "Master";
  master->mixer_ = m;
  // Master has to go in first, because master() returns the front of the list.
  m->groups_.push_back(std::move(master));
  return m;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::ownGroup(const std::shared_ptr<AudioMixerGroup>& g) const {
  for (auto& own : groups_)
    if (own == g) return own;
  return nullptr;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::addGroup(const std::string& name, const std::shared_ptr<AudioMixerGroup>& parent) {
  std::shared_ptr<AudioMixerGroup> under = master();
  if (parent) {
    if (ownGroup(parent)) {
      under = parent;
    } else {
      Log::error("AudioMixer '" + name_ + "': group '" + name + "' asked for a parent of another mixer; put under Master");
    }
  }
  std::shared_ptr<AudioMixerGroup> g(new AudioMixerGroup());
  g->name_ = name;
  // A strong pointer here would form a cycle, since the mixer already owns its groups.
  g->mixer_ = weak_from_this();
  g->parent_ = under;
  groups_.push_back(g);
  return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::findGroup(const std::string& name) const {
  for (auto& g : groups_)
    if (g->name_ == name) return g;
  return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string& name) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> out;
  for (auto& g : groups_)
    if (g->name_ == name) out.push_back(g);
  return out;
}

bool AudioMixer::setOutput(const std::shared_ptr<AudioMixerGroup>& group) {
  // Climbs from the target towards the output, crossing into other mixers. If mixer A already
  // feeds a group of B, routing B into a group of A climbs through A's master to B's master and is
  // refused. A null group skips the loop and clears the parent.
  for (const AudioMixerGroup* p = group.get(); p; p = p->parent_.get()) {
    if (p == master().get()) {
      Log::error("AudioMixer '" + name_ + "': output to group '" + group->name() + "' would feed itself; route refused");
      return false;
    }
  }
  master()->parent_ = group;
  return true;
}

bool AudioMixer::expose(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group) {
  if (!group || !ownGroup(group)) {
    Log::error("AudioMixer '" + name_ + "': parameter '" + parameter + "' must drive a group of this mixer; not exposed");
    return false;
  }
  exposed_[parameter] = group;
  return true;
}

void AudioMixer::unexpose(const std::string& parameter) { exposed_.erase(parameter); }

bool AudioMixer::hasParameter(const std::string& parameter) const {
  auto it = exposed_.find(parameter);
  return it != exposed_.end() && !it->second.expired();
}

std::vector<std::string> AudioMixer::parameterNames() const {
  std::vector<std::string> out;
  for (auto& [param, group] : exposed_)
    if (!group.expired()) out.push_back(param);
  return out;
}

bool AudioMixer::SetFloat(const std::string& parameter, float dB) {
  auto it = exposed_.find(parameter);
  // Null covers both an unknown name and a group that no longer exists, as the map holds only weak
  // references.
  auto group = it == exposed_.end() ? nullptr : it->second.lock();
  if (!group) {
    Log::error("AudioMixer '" + name_ + "': no exposed parameter '" + parameter + "'; nothing set");
    return false;
  }
  return group->setVolumeDb(dB);
}

bool AudioMixer::GetFloat(const std::string& parameter, float& out) const {
  auto it = exposed_.find(parameter);
  auto group = it == exposed_.end() ? nullptr : it->second.lock();
  if (!group) return false;
  out = group->volumeDb();
  return true;
}

float AudioMixer::dbToLinear(float dB) {
  if (!(dB > kSilenceDb)) return 0.0f;  // also catches NaN
  // For example, -20 dB gives 0.1, and +30 dB is capped to +20 and gives 10.
  return std::pow(10.0f, std::min(dB, kMaxDb) / 20.0f);
}

float AudioMixer::linearToDb(float gain) {
  // The negated test sends NaN to silence along with zero and negative gains.
  if (!(gain > 0.0f)) return kSilenceDb;
  // A gain of 0.5 gives about -6 dB; 0.00001 would be -100 dB and is raised to -80.
  return std::max(kSilenceDb, 20.0f * std::log10(gain));
}

}  // namespace flurry
