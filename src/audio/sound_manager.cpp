/*
 * Plays a scene's effects, its playlist and the ball's rolling loop, each through a source of its
 * own. Music is driven by polling: StartMusic makes the source and starts a track, then Update
 * notices when that source has stopped and picks the next one. PlayMusicTrack is the one place
 * that changes the music clip, and it records lastIndex so that random mode can avoid a repeat.
 * Sources made here are set up on inactive objects or with playOnAwake off, so nothing sounds
 * before it is configured.
 */
#include "audio/sound_manager.h"

#include "audio/audio_setup.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/tween.h"

namespace flurry {

namespace {
constexpr const char* kMasterVolumeKey = "MasterVolume";
}  // namespace

void SoundManager::configureDefaults(const std::vector<std::string>& playlist) {
  hit = AudioClips::get("hit");
  place = AudioClips::get("place");
  cheer = AudioClips::get("cheer");
  rollingBall = AudioClips::get("rollingBall");
  RVPoint = AudioClips::get("powerUp");
  lift = AudioClips::get("lift");
  chairLift = AudioClips::get("chairLift");
  Gorilla = AudioClips::get("gorillaRoar");
  Button = AudioClips::get("button");
  backgroundMusic.clear();
  // Names without a clip are dropped, so playlist indices count only the clips found, not the
  // names passed in.
  for (const std::string& name : playlist)
    if (AudioClipPtr c = AudioClips::get(name)) backgroundMusic.push_back(std::move(c));
  mixer = AudioSetup::musicGroup();
  ensureAudioSource();
  if (audioSource) audioSource->outputAudioMixerGroup = AudioSetup::soundGroup();
}

void SoundManager::ensureAudioSource() {
  if (audioSource) return;
  audioSource = gameObject()->GetComponent<AudioSource>();
  if (audioSource) return;
  AudioSource* s = gameObject()->AddComponent<AudioSource>();
  s->playOnAwake = false;
  audioSource = s;
}

void SoundManager::Awake() {
  // The check against this object keeps a manager that is already the instance from destroying
  // itself.
  if (instance && instance.get() != this) Destroy(instance.get());
  instance = this;
  if (!audioSource) audioSource = gameObject()->GetComponent<AudioSource>();
  SetVolume();
}

void SoundManager::Start() {
  if (musicStart == 0) StartMusic();
}

void SoundManager::Update() {
  if (!bgmAudio) return;
  const int count = int(backgroundMusic.size());
  // A source that is not playing is taken as a finished track, so stopping bgmAudio from outside
  // makes the playlist move on at the next frame.
  if (!bgmAudio->isPlaying() && count > 0) {
    if (playMode == PlayMode::Random) {
      NewRandomTrack();
    } else {
      // With three tracks the index runs 0, 1, 2 and back to 0.
      trackIndex = trackIndex + 1 < count ? trackIndex + 1 : 0;
      PlayMusicTrack(trackIndex);
    }
  }
  bgmAudio->volume = musicVolume;
}

void SoundManager::PlaySound(const AudioClipPtr& clip) {
  if (!clip) return;
  // A builder may have added the source after this component woke.
  if (!audioSource) audioSource = gameObject()->GetComponent<AudioSource>();
  if (audioSource) audioSource->PlayOneShot(clip);
}

void SoundManager::ButtonsSFX() { PlaySound(Button); }

void SoundManager::PlayClip(const AudioClipPtr& clip, Vector3 position, float volume, float minDistance) {
  if (!clip) return;
  GameObject* go = GameObject::create("One shot audio");
  go->transform()->setPosition(position);
  // Inactive until the clip, volume and distance are set, because playOnAwake starts the sound on
  // activation.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = clip;
  s->spatialBlend = 1.0f;
  s->volume = volume;
  s->minDistance = minDistance;
  s->playOnAwake = true;
  go->SetActive(true);
  // The sound runs in unscaled time, so the object's life is counted the same way.
  Tween::delay(clip->length(), go).setUpdate(true).onComplete([ref = Ref<GameObject>(go)] {
    // The object may already be gone when the delay ends, so the callback holds a Ref and checks
    // it instead of keeping a raw pointer.
    if (ref) Destroy(ref.get());
  });
}

void SoundManager::StartMusic() {
  if (backgroundMusic.empty()) return;
  const int count = int(backgroundMusic.size());
  // The source is made once; a second StartMusic reuses it, refreshes its settings and starts the
  // playlist again.
  if (!bgmAudio) {
    GameObject* go = GameObject::create("Background Music");
    go->SetActive(false);
    AudioSource* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    go->SetActive(true);
    bgmAudio = s;
  }
  bgmAudio->outputAudioMixerGroup = mixer;
  // One track simply loops, so the frame check never sees it end.
  bgmAudio->loop = count == 1;
  bgmAudio->spatialBlend = 0.0f;
  bgmAudio->volume = musicVolume;
  PlayMusicTrack(playMode == PlayMode::Random ? Random::range(0, count) : 0);
}

void SoundManager::PlayMusicTrack(int index) {
  if (!bgmAudio) return;
  if (index < 0 || index >= int(backgroundMusic.size())) {
    Log::error("SoundManager: no playlist track " + std::to_string(index) + " (the playlist has " +
               std::to_string(backgroundMusic.size()) + "); nothing played");
    return;
  }
  bgmAudio->clip = backgroundMusic[size_t(index)];
  bgmAudio->Play();
  lastIndex = index;
}

void SoundManager::NewRandomTrack() {
  const int count = int(backgroundMusic.size());
  if (count == 0) return;
  // With three tracks and lastIndex 1, drawing repeats until it gives 0 or 2.
  int index = Random::range(0, count);
  // With a single track every draw equals lastIndex: play it again rather than draw for ever.
  if (count > 1)
    while (index == lastIndex) index = Random::range(0, count);
  PlayMusicTrack(index);
}

void SoundManager::SetVolume() {
  AudioListener::volume = PlayerPrefs::HasKey(kMasterVolumeKey) ? PlayerPrefs::GetFloat(kMasterVolumeKey, 1.0f) : 1.0f;
}

void SoundManager::setRolling(bool rolling) {
  if (!rollingBall) return;
  if (!rollingAudio) {
    // Asking for silence before the ball has ever rolled makes no source.
    if (!rolling) return;
    GameObject* go = GameObject::create("Rolling Sound", transform());
    go->SetActive(false);
    AudioSource* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = true;
    go->SetActive(true);
    rollingAudio = s;
  }
  AudioSource& s = *rollingAudio;
  s.volume = rollingVolume;
  // Copied on each call, so the loop follows the effects source if that is routed to another
  // group.
  if (audioSource) s.outputAudioMixerGroup = audioSource->outputAudioMixerGroup;
  s.mute = !rolling;
  // A new source has no clip yet, so the first call assigns it and starts the loop. Later calls
  // with the same clip still running only lift the mute, and a changed rollingBall restarts the
  // loop with the new clip.
  if (rolling && (s.clip != rollingBall || !s.isPlaying())) {
    s.clip = rollingBall;
    if (s.isActiveAndEnabled()) s.Play();
  }
}

}  // namespace flurry
