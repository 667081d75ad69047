/*
 * Takes in each block of sound at once: push counts frames and, while mixes is on, adds the
 * samples to running level totals, and notePlay logs started sounds.
 */
#include "platform/null_audio_device.h"

#include <cmath>

namespace flurry {

NullAudioDevice::NullAudioDevice(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {}

void NullAudioDevice::push(const float* interleaved, int frames) {
  if (frames <= 0) {
    last_.clear();
    return;
  }
  frames_ += frames;
  // Silence that nobody listens to has nothing to measure.
  if (!mixes) return;
  last_.assign(interleaved, interleaved + size_t(frames) * 2);
  for (float s : last_) {
    peak_ = std::max(peak_, std::fabs(s));
    sumSquares_ += double(s) * s;
  }
  levelSamples_ += frames * 2;
  if (capturing_) capture_.insert(capture_.end(), last_.begin(), last_.end());
}

void NullAudioDevice::notePlay(const AudioPlayRecord& record) {
  ++totalPlayed_;
  // At 20000 records the oldest 10000 go in one erase, so most calls shift nothing.
  if (played_.size() >= 2 * kKeptRecords) played_.erase(played_.begin(), played_.begin() + std::ptrdiff_t(kKeptRecords));
  played_.push_back(record);
}

int NullAudioDevice::playCount(const std::string& clip) const {
  int n = 0;
  for (auto& r : played_) n += r.clip == clip;
  return n;
}

// One frame of 0.6 and 0.8 sums to 1.0 over 2 samples, giving about 0.707; with no samples the
// answer is 0, not a division by zero.
float NullAudioDevice::rms() const { return levelSamples_ ? float(std::sqrt(sumSquares_ / double(levelSamples_))) : 0.0f; }

void NullAudioDevice::resetLevels() {
  peak_ = 0;
  sumSquares_ = 0;
  levelSamples_ = 0;
}

void NullAudioDevice::setCapture(bool on) {
  capturing_ = on;
  if (!on) {
    capture_.clear();
    capture_.shrink_to_fit();
  }
}

}  // namespace flurry
