#pragma once
// The race scene's extras: the offers of a bonus level (a Gold Rush run or a Boss race, or the
// timed monster run) and of the shop as the scene opens, the bigger-ball start, and the rivals'
// slow-down that a power-up point grants. Paid extras ask for a rewarded video; with the ad
// layer switched off (or no ad service) they are granted at once, and so is everything while
// the tutorial is not won.
#include <vector>

#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/text.h"
#include "platform/image.h"

namespace flurry {

class CreatureAI;

class PowerUpsManager : public Component {
 public:
  /// The bots' agents, one per race manager bot (taken on the first frame).
  std::vector<Ref<NavMeshAgent>> ai;
  /// The Boss animals, one per race manager animal (taken on the first frame).
  std::vector<Ref<CreatureAI>> animals;
  /// Seconds a slow-down lasts.
  float slowDownTime = 15.0f;
  /// Seconds shown on the Gold Rush timer label.
  float GoldRushLevelTime = 60.0f;
  /// The two offer panels: a Gold Rush run or a Boss race, and the monster run.
  Ref<GameObject> bonusLevelPanel, rewardedLevelPanel;
  /// The Gold Rush timer label and its fill bar (hidden in a race; may be null).
  Ref<Text> timer;
  Ref<Image> timeFiller;
  /// The Gold Rush timer display and its time-out panel, hidden in the race (may be null).
  Ref<GameObject> goldRushUI, goldRushTimerObject, timeOutPanel;
  /// Set to GoldRushLevelTime on the first frame.
  float RemainingTime = 0.0f;
  /// The advertisement badge on the bigger-ball button.
  Ref<GameObject> adimageScaleButton;
  /// Bot agent speed while slowed down, and the speed a slow-down ends at.
  static constexpr float kSlowSpeed = 1.0f, kBotSpeed = 4.5f;

  /// Alternates the two offer panels; for the whole run of the app.
  static inline int counter = 0;
  /// Race scenes opened with offers enabled, this run of the app.
  static inline int shopCounter = 0;
  /// The shop was opened for the previous race.
  static inline bool shopDisplayed = false;
  /// Power-ups taken this run of the app (a figure for the soak).
  static inline int taken = 0;

  // Controls of the offer panels.
  void acceptBonusLevel();
  void acceptBossLevel();
  void acceptMonsterLevel();
  void closeBonusLevel();
  void closeRewardedLevel();
  /// The bigger-ball start: scaleUp().
  void startRewarded();
  /// 0.2 more snow for the player (the ball grows by the race's rule), then the race starts.
  void scaleUp();
  /// The rivals slow down for slowDownTime: the animals in a Boss race, else the bots.
  void slowDown();

  /// An accepted Gold Rush offer, once its video was watched: the toast, "Previous Level" =
  /// "Gold Level", the Gold Rush request and the "GoldRush" scene.
  void acceptBonusDone();
  /// The same for the monster run ("Monster Level", RaceRequest{Monster}).
  void acceptMonsterDone();

  /// Panels, bot speeds in the tutorial, the offers, the ad badge.
  void Start() override;

 private:
  void acceptBossDone();
  void acceptOffer(void (PowerUpsManager::*done)());
  void scaleUpDone();
  void offers();
  void offerShop();
  Routine botSlowDown();
  Routine animalSlowDown();
};

/// The steps every granted reward ends with: the "Reward Granted!" toast and the ad service's
/// canShowAd set again.
void rewardGrantedSteps();
/// The tutorial is won (the paid extras ask for a video from then on).
bool tutorialWon();

}  // namespace flurry
