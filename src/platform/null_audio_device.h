#pragma once
// The device of headless runs and tests: it takes every frame at once, as a sound card would in
// real time, and remembers what it was given so tests can hear what the game played.
#include <vector>

#include "platform/audio_device.h"

namespace flurry {

class NullAudioDevice final : public AudioDevice {
 public:
  /// A device consuming `sampleRate` frames per second of game time.
  explicit NullAudioDevice(int sampleRate = 48000);

  /// Frames per second the device pretends to play.
  int sampleRate() const override { return sampleRate_; }
  /// "null".
  std::string name() const override { return "null"; }
  /// Off: the mixer keeps time but sends silence (headless runs that nobody listens to); tests
  /// that measure what was played keep it on.
  bool mixes = true;
  /// Whether mixes is on.
  bool wantsSamples() const override { return mixes; }
  /// Counts and measures the frames (and keeps them when capturing).
  void push(const float* interleaved, int frames) override;
  /// Appends to the play log.
  void notePlay(const AudioPlayRecord& record) override;

  /// The log keeps at least this many of the latest sounds (a long soak run must not grow it forever).
  static constexpr size_t kKeptRecords = 10000;
  /// The sounds started so far, oldest first: all of them, or at least the latest kKeptRecords.
  const std::vector<AudioPlayRecord>& played() const { return played_; }
  /// Sounds started since the device was made, including any dropped from the log.
  long long totalPlayed() const { return totalPlayed_; }
  /// How many of the logged sounds used this clip.
  int playCount(const std::string& clip) const;
  /// Stereo frames consumed so far.
  long long framesConsumed() const { return frames_; }
  /// Seconds of sound consumed so far.
  double secondsConsumed() const { return double(frames_) / sampleRate_; }
  /// Largest absolute sample since the last resetLevels().
  float peak() const { return peak_; }
  /// Root mean square of every sample since the last resetLevels().
  float rms() const;
  /// Forgets the peak and RMS so a test can measure one stretch.
  void resetLevels();
  /// The frames of the last push (interleaved left, right).
  const std::vector<float>& lastBlock() const { return last_; }
  /// Keeps every pushed frame in capture() from now on (off: stops and frees it).
  void setCapture(bool on);
  /// Every frame pushed while capturing (interleaved left, right).
  const std::vector<float>& capture() const { return capture_; }

 private:
  int sampleRate_;
  long long frames_ = 0;
  std::vector<AudioPlayRecord> played_;
  long long totalPlayed_ = 0;
  float peak_ = 0;
  double sumSquares_ = 0;
  long long levelSamples_ = 0;
  std::vector<float> last_;
  bool capturing_ = false;
  std::vector<float> capture_;
};

}  // namespace flurry
