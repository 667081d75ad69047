#pragma once
// A component that plays clips: one main sound (Play) plus any number of one-shots layered over
// it, routed to a mixer group, optionally placed in 3D. Sound plays in unscaled time: a time
// scale of 0 does not stop it; the listener pause does.
#include <memory>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/audio_mixer_group.h"
#include "platform/component.h"

namespace flurry {

/// How a 3D source fades between its minimum and maximum distance.
enum class AudioRolloffMode {
  Logarithmic,  ///< minDistance / distance: natural, never quite silent
  Linear,       ///< straight down to silence at maxDistance
};

class AudioSource final : public Component {
 public:
  /// The main clip, played by Play(); null plays nothing.
  AudioClipPtr clip;
  /// 0..1 (clamped when mixing).
  float volume = 1.0f;
  /// Playback speed and pitch together: 2 is an octave up and twice as fast (0..3, clamped).
  float pitch = 1.0f;
  /// The main clip starts over at its end.
  bool loop = false;
  /// Play() when the component is enabled (first Awake / OnEnable and every re-enable).
  bool playOnAwake = true;
  /// Keeps playing but silent.
  bool mute = false;
  /// Keeps playing through AudioListener::pause (pause-menu sounds).
  bool ignoreListenerPause = false;
  /// 0: plain 2D; 1: fully 3D (attenuated and panned from the listener); in between blends.
  float spatialBlend = 0.0f;
  /// Distance in world units up to which a 3D source is at full volume.
  float minDistance = 1.0f;
  /// Distance in world units beyond which a 3D source gets no quieter.
  float maxDistance = 500.0f;
  /// How a 3D source fades with distance.
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  /// Left -1 .. right +1, for the 2D part of the sound.
  float panStereo = 0.0f;
  /// The mixer group the sound goes through; null goes straight to the output.
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

  /// Starts the main clip from the beginning (restarting it if playing). Refused with a log line
  /// when the source is disabled or its object inactive.
  void Play();
  /// Stops the main clip and every one-shot.
  void Stop();
  /// Holds every sound where it is.
  void Pause();
  /// Resumes after Pause().
  void UnPause();
  /// Plays `oneShot` once over whatever is playing, at volume × volumeScale. A clip already
  /// playing gets a second copy layered on it.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  /// True while any sound of the source is under way and the source is not paused (the listener
  /// pause does not count).
  bool isPlaying() const;
  /// True between Pause() and UnPause() / Play() / Stop().
  bool isPaused() const { return live_.paused; }
  /// Position of the main clip in seconds (0 when not playing).
  float time() const;
  /// Moves the main clip to a position in seconds (clamped to the clip).
  void setTime(float seconds);
  /// Sounds under way: the main clip and every one-shot.
  int voiceCount() const { return int(live_.voices.size()); }

  /// Plays the clip when playOnAwake is set.
  void OnEnable() override;
  /// Stops every sound (they fade out over a few milliseconds).
  void OnDisable() override;

 private:
  friend class AudioSystem;
  // One sound under way; the audio system advances and mixes it.
  struct Voice {
    AudioClipPtr clip;
    double position = 0;     ///< in frames of the clip
    float volumeScale = 1;   ///< the one-shot's scale, 1 for the main clip
    bool oneShot = false;
    float lastLeft = -1;     ///< gains of the last mixed block, for smooth changes (-1: none yet)
    float lastRight = 0;
  };
  void startVoice(const AudioClipPtr& c, float volumeScale, bool oneShot);

  // Play state is never copied: an instantiated copy starts silent and plays on its own enable.
  struct Live {
    std::vector<Voice> voices;
    bool paused = false;
    bool registered = false;
    Live() = default;
    Live(const Live&) {}
    Live& operator=(const Live&) { return *this; }
  };
  Live live_;
};

}  // namespace flurry
