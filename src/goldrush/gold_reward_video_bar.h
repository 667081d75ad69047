#pragma once
// A reward bar of the Gold Rush yard: a gate with a random value the runner walks through. A bad
// bar (-5..-9) takes batteries off the pile; a plus bar (+5..+9) adds batteries, a times-two bar
// doubles the pile; the good ones ask for a rewarded video first (MaxAdManager::rewardedOrFree).
// giveRewardVal pays a showing of the bar once, however it is reached: the bar's own trigger,
// the video's reward, or the gameplay ad layer's gold reward (GoldRewardVideoManager::grant).
#include <string>
#include <vector>

#include "platform/billboard.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace flurry {

class GoldBattery;
class PlayerCont;

class GoldRewardVideoBar final : public Component {
 public:
  /// The scene's bar; null once it is gone.
  static inline Ref<GoldRewardVideoBar> instance;

  /// The bar's trigger.
  Ref<BoxCollider> mainCol;
  /// Where the bar puffs when it pays out.
  Ref<Transform> hitSmoke;
  /// Good-bar and bad-bar looks.
  Ref<GameObject> positiveVal, negVal;
  /// The value label.
  Ref<Billboard> TextMesh;
  /// The video badge of good bars.
  Ref<GameObject> adImage;
  /// Copied for added batteries (kept hidden).
  Ref<GameObject> templateBattery;
  /// The copies made by the last payout.
  std::vector<Ref<GoldBattery>> batts;
  /// -9..-5 bad, 2 times-two, 5..9 plus.
  int giveVal = 2;
  /// A times-two bar.
  bool isMult = true;
  /// A good bar (asks for a video).
  bool isShowAd = true;
  /// The bar has paid out this showing.
  bool isPlayerHit = false;
  /// The runner is being served.
  bool oneTime = false;

  /// Stores itself in instance.
  void Awake() override;
  /// Draws the first value.
  void Start() override;
  /// Clears instance.
  void OnDestroy() override;
  /// Serves the runner walking in.
  void OnTriggerEnter(Collider* other) override;
  /// Serves it again once it has been away 1.5 s.
  void OnTriggerExit(Collider* other) override;

  /// Draws a new value (26 % bad, 63.64 % times-two, 10.36 % plus) and shows it.
  void setRandom();
  /// Pays the value out, once per showing.
  void giveRewardVal();
  /// Adds the value's batteries to the pile, one a frame.
  Routine addditionalReward();
  /// Takes the value's batteries off the pile.
  Routine remove();
  /// Clears oneTime.
  void afterSomeTimeAgain() { oneTime = false; }
  /// The label a value shows: "-7", "+6", "X2".
  static std::string label(int value, bool mult);

 private:
  Routine serve();
};

}  // namespace flurry
