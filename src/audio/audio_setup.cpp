/*
 * Wires the mixers on first use and assembles ready-configured audio components. A mixer counts as
 * wired once it has its exposed parameter, so later calls return it without adding groups or
 * routing again. The two game mixers output into groups of the settings mixer, which lets a
 * settings channel act on everything that passes through one of them. Both create functions fill
 * their component while its object is inactive, because Awake runs on activation.
 */
#include "audio/audio_setup.h"

#include "audio/audio_manager.h"
#include "audio/sound_manager.h"
#include "platform/audio.h"
#include "platform/object.h"

namespace flurry::AudioSetup {

namespace {
// The settings mixer: one group per game mixer, each exposed under its channel's name.
std::shared_ptr<AudioMixer> settingsMixer() {
  std::shared_ptr<AudioMixer> s = Engine::current().system<AudioSystem>().mixer(kSettingsMixer);
  for (const char* channel : {kMusicChannel, kSoundChannel})
    if (!s->hasParameter(channel)) s->expose(channel, s->addGroup(channel));
  return s;
}
}  // namespace

std::shared_ptr<AudioMixer> gameMixer(const std::string& name) {
  std::shared_ptr<AudioMixer> m = Engine::current().system<AudioSystem>().mixer(name);
  if (!m->hasParameter(kVolume)) {
    m->expose(kVolume, m->master());
    if (name == kMusicMixer || name == kSoundMixer) {
      std::shared_ptr<AudioMixer> s = settingsMixer();
      m->setOutput(s->findGroup(name == kMusicMixer ? kMusicChannel : kSoundChannel));
    }
  }
  return m;
}

VolumeControl& volumeChannels() {
  VolumeControl& v = Engine::current().system<AudioSystem>().volumeControl();
  if (!v.hasChannel(kMusicChannel)) {
    // Called for their routing: until the game mixers feed the settings mixer, muting a channel
    // would change a parameter that no game sound passes through.
    gameMixer(kMusicMixer);
    gameMixer(kSoundMixer);
    std::shared_ptr<AudioMixer> s = settingsMixer();
    v.addChannel(kMusicChannel, s, kMusicChannel);
    v.addChannel(kSoundChannel, s, kSoundChannel);
  }
  return v;
}

std::shared_ptr<AudioMixerGroup> musicGroup() { return gameMixer(kMusicMixer)->master(); }

std::shared_ptr<AudioMixerGroup> soundGroup() { return gameMixer(kSoundMixer)->master(); }

AudioManager* createAudioManager() {
  GameObject* go = GameObject::create("AudioManager");
  // Held inactive while it is filled: its Awake builds the entries' sources from the fields.
  go->SetActive(false);
  auto* manager = go->AddComponent<AudioManager>();
  manager->configureDefaults();
  go->SetActive(true);
  return manager;
}

SoundManager* createSoundManager(Transform* parent, const std::vector<std::string>& playlist) {
  GameObject* go = GameObject::create("SoundManager", parent);
  go->SetActive(false);
  // Added before the manager is configured, so its ensureAudioSource finds this source rather than
  // adding a second one.
  go->AddComponent<AudioSource>()->playOnAwake = false;
  auto* manager = go->AddComponent<SoundManager>();
  manager->configureDefaults(playlist);
  go->SetActive(true);
  return manager;
}

}  // namespace flurry::AudioSetup
