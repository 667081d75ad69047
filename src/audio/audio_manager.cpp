#include "audio/audio_manager.h"

#include "audio/audio_setup.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {

constexpr float kTweenSeconds = 0.5f;

// Makes the entry's source on a child object named after it. The child is filled while inactive,
// so play-on-awake sees the entry's clip.
template <class Entry>
void buildSource(Entry& entry, Transform* parent, const std::shared_ptr<AudioMixerGroup>& group) {
  GameObject* go = GameObject::create(entry.name, parent);
  go->SetActive(false);
  AudioSource* s = go->AddComponent<AudioSource>();
  s->pitch = entry.pitch;
  s->volume = entry.volume;
  s->loop = entry.loop;
  s->playOnAwake = entry.playOnAwake;
  s->clip = entry.clip;
  s->outputAudioMixerGroup = group;
  entry.audioSource = s;
  go->SetActive(true);
}

}  // namespace

void AudioManager::configureDefaults() {
  bgMusicGroup = AudioSetup::musicGroup();
  soundMusicGroup = AudioSetup::soundGroup();
  auto sound = [](const char* name, const char* clip) {
    Sound s;
    s.name = name;
    s.clip = AudioClips::get(clip);
    return s;
  };
  sounds = {sound("swipe", "swipe"), sound("pop", "pop"), sound("b", "button"), sound("batHit", "batteryHit")};
  // The scenes' SoundManagers play the music; these entries wait for playBG.
  auto music = [](const char* name, const char* clip) {
    BG b;
    b.name = name;
    b.clip = AudioClips::get(clip);
    b.loop = true;
    return b;
  };
  bg = {music("main", "menuMusic"), music("gameplay", "raceMusic")};
}

std::shared_ptr<AudioMixerGroup> AudioManager::masterOf(const std::shared_ptr<AudioMixerGroup>& group) {
  if (!group) return nullptr;
  std::shared_ptr<AudioMixer> m = group->audioMixer();
  if (!m) return nullptr;
  auto masters = m->FindMatchingGroups("Master");
  return masters.empty() ? nullptr : masters.front();
}

void AudioManager::Awake() {
  if (instance && instance.get() != this) {
    // A scene that makes the manager again (the start-up scene opened twice) must not double it.
    Destroy(gameObject());
    return;
  }
  instance = this;
  SceneManager::DontDestroyOnLoad(gameObject());
  if (!soundMusicGroup || !bgMusicGroup)
    Log::error("AudioManager: no " + std::string(!soundMusicGroup ? "sound" : "music") +
               " mixer group set; its entries go straight to the output");
  const auto soundMaster = masterOf(soundMusicGroup);
  const auto musicMaster = masterOf(bgMusicGroup);
  for (Sound& s : sounds) buildSource(s, transform(), soundMaster);
  for (BG& b : bg) buildSource(b, transform(), musicMaster);
  applyStoredSwitches();
}

void AudioManager::Start() {
  if (instance.get() == this) applyStoredSwitches();
}

void AudioManager::applyStoredSwitches() {
  // The music mixer follows the effects switch here, the sound mixer the sound switch; the
  // settings panel sets the music switch through setBgVal.
  setVol(bgMusicGroup, MyPlayerPrefs::getVFX() == 1);
  setVol(soundMusicGroup, MyPlayerPrefs::getSound() == 1);
}

void AudioManager::setVol(const std::shared_ptr<AudioMixerGroup>& group, bool on) {
  if (!group) return;
  if (std::shared_ptr<AudioMixer> m = group->audioMixer())
    m->SetFloat(AudioSetup::kVolume, on ? 0.0f : AudioMixer::kSilenceDb);
}

void AudioManager::play(const std::string& name) {
  for (Sound& s : sounds) {
    if (s.name != name) continue;
    if (s.audioSource) s.audioSource->Play();
    return;
  }
  Log::error("AudioManager: no sound named '" + name + "'; nothing played");
}

void AudioManager::stop(const std::string& name) {
  for (Sound& s : sounds) {
    if (s.name != name) continue;
    if (s.audioSource) s.audioSource->Stop();
    return;
  }
}

AudioManager::BG* AudioManager::currentEntry() {
  return currentBG >= 0 && currentBG < int(bg.size()) ? &bg[size_t(currentBG)] : nullptr;
}

void AudioManager::playBG(const AudioClipPtr& clip) {
  if (BG* cur = currentEntry(); cur && cur->audioSource) cur->audioSource->Stop();
  currentBG = -1;
  if (!clip) return;
  for (size_t i = 0; i < bg.size(); ++i) {
    if (bg[i].clip != clip) continue;
    currentBG = int(i);
    if (bg[i].audioSource) bg[i].audioSource->Play();
    return;
  }
  Log::error("AudioManager: no music entry plays '" + clip->name() + "'; nothing played");
}

void AudioManager::stopBG(const AudioClipPtr& clip) {
  if (!clip) return;
  for (BG& b : bg) {
    if (b.clip != clip) continue;
    if (b.audioSource) b.audioSource->Stop();
    return;
  }
}

void AudioManager::playRandomGameplayAudioClip() {
  if (bg.empty()) return;
  playBG(bg[size_t(Random::range(0, int(bg.size())))].clip);
}

void AudioManager::tweenVolume(AudioSource* source, float to) {
  if (!source) return;
  // A newer fade replaces the one under way rather than fighting it. Unscaled, like the sound
  // itself, so a fade asked for behind a pause panel still ends.
  Tween::kill(source);
  Ref<AudioSource> ref(source);
  Tween::to([ref] { return ref ? ref->volume : 0.0f; }, [ref](float v) { if (ref) ref->volume = v; }, to, kTweenSeconds,
            source)
      .setUpdate(true);
}

void AudioManager::setMainBg(bool on) {
  for (BG& b : bg) {
    if (b.name != "main") continue;
    tweenVolume(b.audioSource.get(), on ? 1.0f : 0.3f);
    return;
  }
}

void AudioManager::setGPBg(bool on) {
  if (BG* cur = currentEntry()) tweenVolume(cur->audioSource.get(), on ? 1.0f : 0.1f);
}

void AudioManager::setBGVolVal(bool on) { setVol(bgMusicGroup, on); }

void AudioManager::setAudioVal(bool on) { setVol(bgMusicGroup, on); }

void AudioManager::setSoundVolVal(bool on) { setVol(soundMusicGroup, on); }

void AudioManager::setBgVal() { setVol(bgMusicGroup, MyPlayerPrefs::getMusic() != 0); }

void AudioManager::playVib() {
  // Desktop has no vibration motor; the phone port hooks its haptics in here when this is 1.
  (void)MyPlayerPrefs::getVib();
}

}  // namespace flurry
