#pragma once
// The scene's sound effects and its background music playlist. One per scene, reached through
// SoundManager::instance; a newer one replaces an older one. Effects are one-shots layered on a
// single source on the same object; music plays on a "Background Music" object made when the
// music starts.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace flurry {

class SoundManager final : public Component {
 public:
  /// How the playlist moves on when a track ends.
  enum class PlayMode {
    Order = 0,   ///< the next track, back to the first after the last
    Random = 1,  ///< a random track other than the one that just played
  };

  /// The newest SoundManager; null once it is destroyed.
  static inline Ref<SoundManager> instance;

  /// The source on this object that plays every one-shot effect (found when created).
  Ref<AudioSource> audioSource;
  /// 0: the music starts on the first frame; any other value: no music.
  int musicStart = 0;
  /// How the playlist advances.
  PlayMode playMode = PlayMode::Order;
  /// Volume of the music source, 0..1, applied every frame.
  float musicVolume = 0.25f;
  /// The playlist.
  std::vector<AudioClipPtr> backgroundMusic;

  /// A racer knocked down.
  AudioClipPtr hit;
  /// Snow spent into a ramp.
  AudioClipPtr place;
  /// A ramp completed, the lift handing the player back.
  AudioClipPtr cheer;
  /// The level-end ball running; also the loop of setRolling.
  AudioClipPtr rollingBall;
  /// A power-up point taken.
  AudioClipPtr RVPoint;
  /// The lift.
  AudioClipPtr lift;
  /// The chair-lift ride.
  AudioClipPtr chairLift;
  /// Kept for the reward wheel; nothing plays it.
  AudioClipPtr spinWheel;
  /// The Boss-mode gorilla defeated.
  AudioClipPtr Gorilla;
  /// Every button press (ButtonsSFX).
  AudioClipPtr Button;

  /// The music source, made by StartMusic; null until then.
  Ref<AudioSource> bgmAudio;
  /// Position in the playlist for Order mode.
  int trackIndex = 0;
  /// Index of the track started last.
  int lastIndex = 0;
  /// The group the music is routed to (null: straight to the output).
  std::shared_ptr<AudioMixerGroup> mixer;

  /// Volume of the rolling loop, 0..1.
  float rollingVolume = 1.0f;
  /// The looping source of setRolling, on a child object made on first use; null until then.
  Ref<AudioSource> rollingAudio;

  /// Fills the clips from the synthesised registry, the playlist from `playlist` (clip names),
  /// routes effects to the "Sound" mixer and music to the "Music" mixer. Adds the effects
  /// source to the object when it has none. Scene builders call it after AddComponent.
  void configureDefaults(const std::vector<std::string>& playlist = {"raceMusic"});

  /// Replaces an older instance, finds the effects source and applies the master volume.
  void Awake() override;
  /// Starts the music when musicStart is 0.
  void Start() override;
  /// Moves the playlist on when a track has ended and applies musicVolume.
  void Update() override;

  /// Plays `clip` once on audioSource over whatever is playing (null or no source: nothing).
  void PlaySound(const AudioClipPtr& clip);
  /// The button click: PlaySound(Button).
  void ButtonsSFX();
  /// Plays `clip` once from a fully 3D source on a new object "One shot audio" at `position`
  /// (volume 0..1, minDistance in world units); the object goes when the clip has played.
  void PlayClip(const AudioClipPtr& clip, Vector3 position, float volume, float minDistance);
  /// Makes the music source and starts track 0 (a random one in Random mode). Nothing when
  /// the playlist is empty. A one-track playlist loops.
  void StartMusic();
  /// Plays playlist track `index` on the music source (out of range: a log line, nothing).
  void PlayMusicTrack(int index);
  /// Plays a random track other than lastIndex; with one track, that track again.
  void NewRandomTrack();
  /// Listener volume = the stored float "MasterVolume", or 1 when it was never stored.
  void SetVolume();

  /// Rolling sound of the player's ball: true plays rollingBall as a loop (unmuting it when it
  /// already runs), false mutes it; the loop keeps its place so rolling on resumes smoothly.
  void setRolling(bool rolling);

 private:
  void ensureAudioSource();
};

}  // namespace flurry
