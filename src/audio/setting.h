#pragma once
// The settings panel: the music and sound switches, remembered as "Music" / "Sound" ("true" or
// "false") and acting through the volume-control channels (a muted channel is -80 dB), and the
// rate-us and privacy links, whose addresses are settings (ads.json).
#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class Toggle;

class Setting final : public Component {
 public:
  /// The switches (either may be null).
  Ref<Toggle> settingsSound, settingsMusic;

  /// Reads the stored switches (default on), sets the toggles and applies both.
  void Awake() override;
  /// The sound switch: mutes or unmutes the sound channel and stores "Sound".
  void sound(bool on);
  /// The music switch: mutes or unmutes the music channel and stores "Music".
  void music(bool on);
  /// Opens the store page (the ad service first notes an outside page has the screen).
  void rateUs();
  /// Opens the privacy-policy page, the same way.
  void privacy();

  /// A stored switch: anything but "false" reads as on; a value neither "true" nor "false" (an
  /// edited save) gets one log line.
  static bool readSwitch(const char* key);

 private:
  void openPage(const std::string& url, const char* what);
};

}  // namespace flurry
