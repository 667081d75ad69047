#pragma once
// The character meter of the win screen: the silhouette of the first character not owned
// fills by a fifth per win ("PlayerFill"); a video adds a fifth ("+20 % CLAIM") or, once full,
// owns the character ("CLAIM"). The screen's one coin doubler is here: +1000, "2000", once.
// In a Boss race the plain complete panel shows at once, and the meter still grows behind it.
#include <functional>

#include "platform/object.h"
#include "platform/ui.h"

namespace flurry {

class CharacterUnlock : public Component {
 public:
  /// Coins the doubler adds (the win's own pay once more) and the text it shows after.
  static constexpr int kDoubleCoins = 1000;
  static constexpr const char* kDoubledText = "2000";
  static constexpr const char* kAddFillText = "+20 % CLAIM";
  static constexpr const char* kClaimText = "CLAIM";
  /// Seconds the silhouette takes to fill to its stored amount.
  static constexpr float kFillSeconds = 2.0f;

  Ref<Image> BG, filler;
  Ref<Text> claimText;
  Ref<Button> claimButton, noThanksButton, continueButton, doubleRewardButton;
  Ref<GameObject> characterPanel, completePanel;
  Ref<Text> coinsText;
  /// Character on offer; -1 when every character is owned.
  int val = -1;
  /// Told once the doubler has paid (the complete panel hides its own offer then).
  std::function<void()> onDoubled;
  /// Whether this win is a Boss race's; unset: the running race's mode.
  std::function<bool()> bossRace;

  /// The set-up, each time the panel shows.
  void OnEnable() override;
  void fill();
  void addFill();
  void addFillDone();
  void claimCharacter();
  void claimCharacterDone();
  void doubleReward();
  void doubleRewardDone();
  void noThanks();

 private:
  void toComplete();
};

}  // namespace flurry
