#pragma once
// A lock-free queue of stereo frames between exactly one producer (the main thread's mixer) and
// one consumer (a sound card's callback thread). Neither side ever waits: a full queue takes
// fewer frames, an empty one gives fewer.
#include <atomic>
#include <cstddef>
#include <vector>

namespace flurry {

class AudioRingBuffer {
 public:
  /// Room for at least `capacityFrames` stereo frames (rounded up to a power of two).
  explicit AudioRingBuffer(size_t capacityFrames);

  /// Frames the queue can hold.
  size_t capacity() const { return mask_ + 1; }
  /// Frames queued now (exact for either side, a lower bound for the other).
  size_t queued() const;
  /// Producer: copies up to `frames` interleaved stereo frames in; returns how many fitted.
  size_t write(const float* interleaved, size_t frames);
  /// Consumer: copies up to `frames` stereo frames out; returns how many there were.
  size_t read(float* interleaved, size_t frames);

 private:
  std::vector<float> data_;
  size_t mask_;
  // Each index is written by one side only; acquire/release hands the samples across.
  alignas(64) std::atomic<size_t> head_{0};  // frames written, ever
  alignas(64) std::atomic<size_t> tail_{0};  // frames read, ever
};

}  // namespace flurry
