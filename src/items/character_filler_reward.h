#pragma once
// The percentage bar of the next character, on the Boss win panel: each showing fills a
// quarter on screen while "carFillAmount" grows by a half (0 → 0.5 → 1, then from 0 again).
// A full bar offers a video that owns that character, as the win meter's "CLAIM" does.
#include <functional>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace flurry {

class CharacterFillerReward : public Component {
 public:
  /// Seconds before the bar moves, and how long it moves.
  static constexpr float kDelay = 1.4f, kFillSeconds = 0.8f;

  Ref<GameObject> mainBG;
  Ref<Image> playerSilhohtteImage, playerMainImage, playerFillImage;
  Ref<Text> carFillText;
  Ref<GameObject> adText, adButton, nothankButton;
  /// One head per character.
  std::vector<Ref<GameObject>> heads;
  int currentUnlock = -1;
  bool canUnlockPlayer = false;
  /// Run once when a fill ends below full; nothing sets it by default.
  std::function<void()> onCompleteAction;
  /// Moves the bar each time its panel shows (the host's start of it).
  bool fillWhenShown = false;
  /// The percent shown while the bar moves.
  float carFillTextFloat = 0;

  /// First frame: the head of the next character and the stored percent.
  void setPLayer();
  /// Moves the bar (the host calls it as it shows).
  void startFill();
  /// The video of a full bar.
  void watchAdClicked();
  /// Its reward: the next character owned and selected.
  void giveReward();
  /// The prompt goes; the bar stays as it is.
  void noThanks();
  void Start() override;
  /// startFill, when fillWhenShown.
  void OnEnable() override;

 private:
  Routine completion();
  bool setUp_ = false;
};

}  // namespace flurry
