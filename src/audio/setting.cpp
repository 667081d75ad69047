/*
 * Keeps the stored switches, the toggles and the mute state of the volume channels in step. Awake
 * reads both switches before it touches anything, shows them on the toggles, then goes through the
 * same sound and music methods that a change of switch uses. Those methods both apply and store
 * the value.
 */
#include "audio/setting.h"

#include "ads/max_ad_manager.h"
#include "audio/audio_setup.h"
#include "platform/ads.h"
#include "platform/log.h"
#include "platform/os.h"
#include "platform/prefs.h"
#include "platform/toggle.h"
#include "platform/volume_control.h"
#include "state/my_player_prefs.h"

namespace flurry {


bool Setting::readSwitch(const char* key) {
  const std::string v = PlayerPrefs::GetString(key, "true");
  if (v != "true" && v != "false")
    Log::error(std::string("settings: the stored \"") + key + "\" is neither true nor false; reading it as on");
  // Testing against "false" alone means that a malformed value such as "0" leaves the audio on.
  return v != "false";
}

void Setting::Awake() {
  const bool musicOn = readSwitch(MyPlayerPrefs::MusicSwitch);
  const bool soundOn = readSwitch(MyPlayerPrefs::SoundSwitch);
  if (Toggle* t = settingsMusic.get()) t->setIsOn(musicOn, false);
  if (Toggle* t = settingsSound.get()) t->setIsOn(soundOn, false);
  // Applied directly rather than through the toggles, so the channels are right even when a toggle
  // is null. This also rewrites a malformed stored value as "true".
  sound(soundOn);
  music(musicOn);
}

void Setting::sound(bool on) {
  AudioSetup::volumeChannels().setMuted(AudioSetup::kSoundChannel, !on);
  PlayerPrefs::SetString(MyPlayerPrefs::SoundSwitch, on ? "true" : "false");
}

void Setting::music(bool on) {
  AudioSetup::volumeChannels().setMuted(AudioSetup::kMusicChannel, !on);
  PlayerPrefs::SetString(MyPlayerPrefs::MusicSwitch, on ? "true" : "false");
}

void Setting::openPage(const std::string& url, const char* what) {
  // Coming back from the page must not greet the player with an app-open ad.
  if (MaxAdManager* m = MaxAdManager::Instance.get()) m->isShowingAd = true;
  // The OS layer refuses anything but a web or store link, with its own line.
  if (!Os::openLink(url)) Log::info(std::string("settings: the ") + what + " page was not opened");
}

void Setting::rateUs() { openPage(maxClient().settings().rateUsUrl, "store"); }

void Setting::privacy() { openPage(maxClient().settings().privacyUrl, "privacy"); }

}  // namespace flurry
