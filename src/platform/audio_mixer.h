#pragma once
// A mixer: a tree of groups (Master → Music, SFX ...) and exposed parameters, names that game
// code uses to set a group's volume in decibels. -80 dB is silence, 0 dB is full.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_mixer_group.h"

namespace flurry {

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  /// The quietest level; at or below it a gain is exactly 0.
  static constexpr float kSilenceDb = -80.0f;
  /// The loudest level a group may be set to.
  static constexpr float kMaxDb = 20.0f;

  /// Makes a mixer with one group, "Master". The caller owns it; groups handed to sources keep
  /// their route alive.
  static std::shared_ptr<AudioMixer> create(const std::string& name);

  /// The mixer's name.
  const std::string& name() const { return name_; }
  /// The root group, named "Master".
  const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
  /// Adds a group under `parent` (the master when null or from another mixer, with a log line for
  /// the latter). Names need not be unique; lookups find the first.
  std::shared_ptr<AudioMixerGroup> addGroup(const std::string& name, const std::shared_ptr<AudioMixerGroup>& parent = nullptr);
  /// The first group with that name, in creation order; null when none.
  std::shared_ptr<AudioMixerGroup> findGroup(const std::string& name) const;
  /// Every group with that name, in creation order.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(const std::string& name) const;
  /// Every group, the master first.
  const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  /// Routes this mixer's master into a group of another mixer (null: straight to the output).
  /// A route that would loop back is refused with a log line; returns false then.
  bool setOutput(const std::shared_ptr<AudioMixerGroup>& group);

  /// Exposes `group`'s volume under `parameter`. Names are unique per mixer: exposing a taken
  /// name moves it to the new group. A group of another mixer is refused with a log line.
  bool expose(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group);
  /// Stops exposing a parameter (no-op when unknown).
  void unexpose(const std::string& parameter);
  /// True when the parameter is exposed.
  bool hasParameter(const std::string& parameter) const;
  /// The exposed parameter names, sorted.
  std::vector<std::string> parameterNames() const;
  /// Sets an exposed volume in dB (clamped to -80..+20). Unknown names and non-numbers get a
  /// log line and change nothing; returns false then.
  bool SetFloat(const std::string& parameter, float dB);
  /// Reads an exposed volume in dB into `out`; false (and `out` untouched) when unknown.
  bool GetFloat(const std::string& parameter, float& out) const;

  /// Linear gain of a level in dB: 10^(dB/20); exactly 0 at or below -80 dB.
  static float dbToLinear(float dB);
  /// Level in dB of a linear gain: 20 log10(gain); -80 for 0 and below (and for gains under -80 dB).
  static float linearToDb(float gain);

 private:
  friend class AudioMixerGroup;
  AudioMixer() = default;
  std::shared_ptr<AudioMixerGroup> ownGroup(const std::shared_ptr<AudioMixerGroup>& g) const;

  std::string name_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, std::weak_ptr<AudioMixerGroup>> exposed_;
};

}  // namespace flurry
