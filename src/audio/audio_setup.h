#pragma once
// The game's mixer layout and the set-up scene builders use for the two audio components.
// Two mixers, "Music" and "Sound", each with its "Master" group exposing "vol" (dB): the
// settings switches set it to 0 dB (on) or -80 dB (off).
#include <memory>
#include <string>
#include <vector>

namespace flurry {

class AudioManager;
class AudioMixer;
class AudioMixerGroup;
class GameObject;
class SoundManager;
class Transform;
class VolumeControl;

namespace AudioSetup {

/// Name of the music mixer.
inline constexpr const char* kMusicMixer = "Music";
/// Name of the sound-effects mixer.
inline constexpr const char* kSoundMixer = "Sound";
/// The exposed volume of each mixer's master group, in dB.
inline constexpr const char* kVolume = "vol";
/// The mixer the settings panel's channels drive: both game mixers feed it, the music mixer
/// through its "Music" group and the sound mixer through its "Sound" group.
inline constexpr const char* kSettingsMixer = "Settings";
/// The volume-control channels of the settings panel (and the parameters of the settings mixer
/// they drive): muting one sets its parameter to -80 dB, on top of the menu's own switches.
inline constexpr const char* kMusicChannel = "Music";
inline constexpr const char* kSoundChannel = "Sound";

/// The current engine's mixer of that name, with "vol" exposed on its master (made on first use,
/// shared by every scene).
std::shared_ptr<AudioMixer> gameMixer(const std::string& name);
/// The volume-control facility with the "Music" and "Sound" channels set up (made on first use).
VolumeControl& volumeChannels();
/// The "Master" group of the music mixer.
std::shared_ptr<AudioMixerGroup> musicGroup();
/// The "Master" group of the sound-effects mixer.
std::shared_ptr<AudioMixerGroup> soundGroup();

/// Makes the app-wide AudioManager on a new root object "AudioManager" with the game's entries
/// (configureDefaults before it wakes). When one already exists the new one removes its object
/// as it wakes (AudioManager::instance stays the old one).
AudioManager* createAudioManager();
/// Makes a scene's SoundManager (with its effects source) on a new object under `parent` (null:
/// a root of the active scene), configured with the game's clips and `playlist` (clip names).
SoundManager* createSoundManager(Transform* parent = nullptr, const std::vector<std::string>& playlist = {"raceMusic"});

}  // namespace AudioSetup

}  // namespace flurry
