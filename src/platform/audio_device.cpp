/*
 * Keeps one process-wide default device behind a mutex, shared by its getter and setter.
 */
#include "platform/audio_device.h"

#include <mutex>

namespace flurry {

namespace {
std::mutex gDefaultMutex;
std::shared_ptr<AudioDevice> gDefault;
}  // namespace

std::shared_ptr<AudioDevice> AudioDevice::defaultDevice() {
  // The lock covers copying the shared pointer, so a concurrent setDefault cannot change it
  // midway.
  std::lock_guard lock(gDefaultMutex);
  return gDefault;
}

void AudioDevice::setDefault(std::shared_ptr<AudioDevice> device) {
  std::lock_guard lock(gDefaultMutex);
  gDefault = std::move(device);
}

}  // namespace flurry
