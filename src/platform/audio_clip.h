#pragma once
// A sound in memory: float samples, mono or stereo, at 44.1 or 48 kHz. Clips are immutable once
// made and shared between every source that plays them.
#include <memory>
#include <string>
#include <vector>

namespace flurry {

class AudioClip {
 public:
  /// Makes a clip from interleaved samples (L, R, L, R... for stereo). Refuses (one log line,
  /// null) a channel count other than 1 or 2, a rate other than 44100 or 48000 Hz, an empty or
  /// ragged buffer. Non-finite samples become 0 and samples beyond ±1 are clamped, with a log line.
  static std::shared_ptr<const AudioClip> create(std::string name, int channels, int frequency,
                                                 std::vector<float> interleaved);

  /// The clip's name, as shown in play logs.
  const std::string& name() const { return name_; }
  /// 1 (mono) or 2 (stereo).
  int channels() const { return channels_; }
  /// Sample frames per second (44100 or 48000).
  int frequency() const { return frequency_; }
  /// Length in sample frames (one frame holds a sample per channel).
  int samples() const { return frames_; }
  /// Length in seconds.
  float length() const { return float(frames_) / float(frequency_); }
  /// The interleaved samples, frames() * channels() of them.
  const std::vector<float>& data() const { return data_; }
  /// One sample; frame and channel must be in range.
  float sample(int frame, int channel) const { return data_[size_t(frame) * size_t(channels_) + size_t(channel)]; }

 private:
  AudioClip() = default;
  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
  std::vector<float> data_;
};

/// A shared, read-only clip; null means "no clip".
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace flurry
