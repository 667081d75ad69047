#pragma once
// One group of an audio mixer: a volume in dB and a mute switch that apply to every source routed
// to it and to every group below it. Groups form a tree under the mixer's "Master" group.
#include <memory>
#include <string>
#include <vector>

namespace flurry {

class AudioMixer;

class AudioMixerGroup {
 public:
  /// Silences the group, its sources and the groups below it.
  bool mute = false;

  /// The group's name ("Master", "Music", ...).
  const std::string& name() const { return name_; }
  /// The mixer that made the group; null once that mixer is gone.
  std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
  /// The group this one feeds; null for a mixer's master that feeds the output directly.
  AudioMixerGroup* parent() const { return parent_.get(); }

  /// The group's own volume in dB (-80 is silence, 0 is unchanged, at most +20).
  float volumeDb() const { return volumeDb_; }
  /// Sets the group's own volume in dB; values are clamped to -80..+20, a non-number is refused
  /// with a log line. Returns false when refused.
  bool setVolumeDb(float dB);
  /// The group's own linear gain from its volume (0 when muted).
  float ownGain() const;
  /// The linear gain of the whole route: this group times every group above it. 0 when any of
  /// them is muted.
  float gain() const;

  /// Exposed parameter names of the mixer that drive this group's volume.
  std::vector<std::string> exposedNames() const;

 private:
  friend class AudioMixer;
  AudioMixerGroup() = default;
  std::string name_;
  std::weak_ptr<AudioMixer> mixer_;
  std::shared_ptr<AudioMixerGroup> parent_;  // a child keeps its route alive
  float volumeDb_ = 0.0f;
};

}  // namespace flurry
