#pragma once
// Named volume channels over mixer parameters, for the settings screen: each channel has a volume
// 0..1 and a mute switch and drives one exposed dB parameter of a mixer.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace flurry {

class AudioMixer;

class VolumeControl {
 public:
  /// Adds a channel (or rebinds an existing one, keeping its volume and mute) that drives
  /// `parameter` of `mixer`, and applies it at once. A null mixer is refused with a log line.
  bool addChannel(const std::string& channel, std::shared_ptr<AudioMixer> mixer, const std::string& parameter,
                  float volume = 1.0f);
  /// True when the channel exists.
  bool hasChannel(const std::string& channel) const;
  /// Channel names, sorted.
  std::vector<std::string> channelNames() const;

  /// Sets a channel's volume 0..1 (clamped; a non-number gets a log line and is ignored).
  void setVolume(const std::string& channel, float volume);
  /// A channel's volume 0..1 (1 for an unknown channel).
  float volume(const std::string& channel) const;
  /// Mutes or unmutes a channel; a muted channel sets its parameter to -80 dB.
  void setMuted(const std::string& channel, bool muted);
  /// True when the channel is muted (false for an unknown channel).
  bool muted(const std::string& channel) const;
  /// Writes every channel to its mixer again (after a mixer was rebuilt).
  void applyAll();

  /// The level a channel volume maps to: 20 log10(0.0001 + 0.9999 v) dB, so 0 is -80 dB and 1 is 0 dB.
  static float volumeToDb(float volume);

 private:
  struct Channel {
    std::weak_ptr<AudioMixer> mixer;
    std::string parameter;
    float volume = 1.0f;
    bool muted = false;
  };
  void apply(const std::string& name, const Channel& c);
  Channel* find(const std::string& channel, const char* action);

  std::map<std::string, Channel> channels_;
};

}  // namespace flurry
