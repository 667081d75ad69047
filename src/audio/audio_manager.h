#pragma once
// The app-wide registry of named sounds and music entries. Made once in the start-up scene and
// kept across every load; a later copy (a scene that makes one again) removes itself. Each entry
// gets its own source on a child object, routed to the master group of the sound mixer (sounds)
// or the music mixer (music), whose "vol" the settings switch between 0 dB and -80 dB.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class AudioManager final : public Component {
 public:
  /// A named effect. Scene builders fill name and clip and the playback settings.
  struct Sound {
    std::string name;                ///< what play / stop look it up by
    AudioClipPtr clip;               ///< null plays nothing
    float volume = 1.0f;             ///< 0..1
    float pitch = 1.0f;              ///< playback speed and pitch together
    bool loop = false;               ///< starts over at its end
    bool playOnAwake = false;        ///< plays as soon as its source is made
    Ref<AudioSource> audioSource;    ///< made for the entry when the manager wakes
  };
  /// A named music entry; the same fields as a Sound.
  struct BG {
    std::string name;                ///< the entry's name ("main" is the menu music)
    AudioClipPtr clip;               ///< what playBG / stopBG look it up by
    float volume = 1.0f;             ///< 0..1
    float pitch = 1.0f;              ///< playback speed and pitch together
    bool loop = false;               ///< starts over at its end
    bool playOnAwake = false;        ///< plays as soon as its source is made
    Ref<AudioSource> audioSource;    ///< made for the entry when the manager wakes
  };

  /// The one live AudioManager; null once it is destroyed.
  static inline Ref<AudioManager> instance;

  /// A group of the music mixer; that mixer's "vol" is the music switch.
  std::shared_ptr<AudioMixerGroup> bgMusicGroup;
  /// A group of the sound mixer; that mixer's "vol" is the sound switch.
  std::shared_ptr<AudioMixerGroup> soundMusicGroup;
  /// The named effects.
  std::vector<Sound> sounds;
  /// The named music entries.
  std::vector<BG> bg;
  /// Index in bg of the entry playBG started last; -1 when none. (An index rather than a
  /// pointer, so growing bg or copying the manager never leaves it dangling.)
  int currentBG = -1;

  /// The game's mixers and entries: sounds "swipe", "pop", "b" (button), "batHit";
  /// music "main" (menu) and "gameplay" (race), both looping. Call before the manager wakes.
  void configureDefaults();

  /// Keeps the first instance: a later one destroys its own object. The first is kept across
  /// loads, makes the entries' sources and sets the two mixers from the stored switches.
  void Awake() override;
  /// Sets the two mixers from the stored switches again.
  void Start() override;

  /// Plays the first sound named `name`; an unknown name plays nothing (one log line).
  void play(const std::string& name);
  /// Stops the first sound named `name`; an unknown name does nothing.
  void stop(const std::string& name);
  /// Stops the current music entry, plays the entry with `clip` and makes it current.
  void playBG(const AudioClipPtr& clip);
  /// Stops the music entry with `clip`.
  void stopBG(const AudioClipPtr& clip);
  /// playBG of a uniformly random music entry.
  void playRandomGameplayAudioClip();
  /// Tweens the volume of the music entry named "main" to 1 (on) or 0.3 (off) over 0.5 s.
  void setMainBg(bool on);
  /// Tweens the volume of the current music entry to 1 (on) or 0.1 (off) over 0.5 s.
  void setGPBg(bool on);
  /// Music mixer "vol": 0 dB (on) or -80 dB (off).
  void setBGVolVal(bool on);
  /// Music mixer "vol": 0 dB (on) or -80 dB (off).
  void setAudioVal(bool on);
  /// Sound mixer "vol": 0 dB (on) or -80 dB (off).
  void setSoundVolVal(bool on);
  /// Music mixer "vol" from the stored music switch: 0 dB when it is non-zero, else -80 dB.
  void setBgVal();
  /// Reads the stored vibration switch; vibration itself is not wired on this platform.
  void playVib();

  /// The current music entry, or null.
  BG* currentEntry();

 private:
  void applyStoredSwitches();
  static void setVol(const std::shared_ptr<AudioMixerGroup>& group, bool on);
  static std::shared_ptr<AudioMixerGroup> masterOf(const std::shared_ptr<AudioMixerGroup>& group);
  void tweenVolume(AudioSource* source, float to);
};

}  // namespace flurry
