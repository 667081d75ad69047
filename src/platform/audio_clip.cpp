/*
 * Checks and repairs raw samples before they become an immutable clip. A wrong format or size is
 * refused with null, while bad single samples are corrected and the clip is still made.
 */
#include "platform/audio_clip.h"

#include <cmath>

#include "platform/log.h"

namespace flurry {

std::shared_ptr<const AudioClip> AudioClip::create(std::string name, int channels, int frequency,
                                                   std::vector<float> interleaved) {
  if (channels != 1 && channels != 2) {
    Log::error("AudioClip '" + name + "': " + std::to_string(channels) + " channels; only mono or stereo play");
    return nullptr;
  }
  if (frequency != 44100 && frequency != 48000) {
    Log::error("AudioClip '" + name + "': rate " + std::to_string(frequency) + " Hz; only 44100 or 48000 Hz play");
    return nullptr;
  }
  if (interleaved.empty() || interleaved.size() % size_t(channels) != 0) {
    Log::error("AudioClip '" + name + "': " + std::to_string(interleaved.size()) +
               " samples do not make whole frames; clip refused");
    return nullptr;
  }
  int fixedUp = 0;
  for (float& s : interleaved) {
    // Tested first because NaN fails both range comparisons; infinities therefore become 0 rather
    // than ±1.
    if (!std::isfinite(s)) {
      s = 0.0f;
      ++fixedUp;
    } else if (s > 1.0f || s < -1.0f) {
      s = s > 0 ? 1.0f : -1.0f;
      ++fixedUp;
    }
  }
  if (fixedUp > 0)
    Log::error("AudioClip '" + name + "': " + std::to_string(fixedUp) + " samples out of range or not numbers; clamped");
  // The constructor is private, which rules out make_shared.
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  // Counted before the buffer is moved away below: 88200 stereo samples make 44100 frames.
  clip->frames_ = int(interleaved.size() / size_t(channels));
  clip->data_ = std::move(interleaved);
  return clip;
}

}  // namespace flurry
