/*
 * Two running frame counts drive the queue: write() advances one, read() the other, and their
 * difference is what is queued. Each side copies samples first and then publishes its count with a
 * release store, so the other side's acquire load never sees frames still being copied.
 */
#include "platform/audio_ring_buffer.h"

#include <algorithm>
#include <cstring>

namespace flurry {

AudioRingBuffer::AudioRingBuffer(size_t capacityFrames) {
  size_t cap = 1;
  while (cap < std::max<size_t>(capacityFrames, 2)) cap <<= 1;
  mask_ = cap - 1;
  data_.assign(cap * 2, 0.0f);
}

size_t AudioRingBuffer::queued() const {
  return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
}

size_t AudioRingBuffer::write(const float* in, size_t frames) {
  const size_t head = head_.load(std::memory_order_relaxed);
  const size_t tail = tail_.load(std::memory_order_acquire);
  const size_t n = std::min(frames, capacity() - (head - tail));
  const size_t at = head & mask_;
  // The copy splits where the buffer ends: with capacity 8, at = 6 and n = 5, 2 frames go to the
  // end and 3 to the start.
  const size_t first = std::min(n, capacity() - at);
  std::memcpy(&data_[at * 2], in, first * 2 * sizeof(float));
  std::memcpy(&data_[0], in + first * 2, (n - first) * 2 * sizeof(float));
  head_.store(head + n, std::memory_order_release);
  return n;
}

size_t AudioRingBuffer::read(float* out, size_t frames) {
  const size_t tail = tail_.load(std::memory_order_relaxed);
  const size_t head = head_.load(std::memory_order_acquire);
  const size_t n = std::min(frames, head - tail);
  const size_t at = tail & mask_;
  const size_t first = std::min(n, capacity() - at);
  std::memcpy(out, &data_[at * 2], first * 2 * sizeof(float));
  std::memcpy(out + first * 2, &data_[0], (n - first) * 2 * sizeof(float));
  tail_.store(tail + n, std::memory_order_release);
  return n;
}

}  // namespace flurry
