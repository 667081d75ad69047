#pragma once
// The gameplay ad timer: during a race an interstitial is due every intervalOfAd seconds of play.
// With showDirectInterAd the last five seconds show "Ad in N" with a growing ring and the
// interstitial follows behind the ad-loading curtain; otherwise the game freezes on a panel that
// offers a bigger ball or 500 coins for a rewarded video, the timer's removal for this scene, or
// no thanks (which leads to the interstitial).
//
// The countdown waits in scaled time, so every freeze (pause, lost and time-out panels, a
// full-screen ad, its own panel) stops it; it also ticks only while the race is Racing, or in
// the Gold Rush scene while its run is on, so a win, a loss, a time-out or a finished path stops
// it whatever isTimerRunning says. In the Gold Rush scene it runs from the first frame of a gold
// run (the stored previous mode is the gold offer's), and its panel offers the showing reward
// bar (goldRewarded) instead of the race's ball and coins.
#include "platform/button.h"
#include "platform/image.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/text.h"

namespace flurry {

class inGameAd : public Component {
 public:
  /// The race scene's timer; null once it is gone.
  static inline Ref<inGameAd> Instance;

  /// Seconds between interstitials: 45 until the first frame, then 20000 with ads off, else
  /// the ad service's interval (60 by default).
  int intervalOfAd = 45;
  /// Seconds left in this countdown; a rewarded video adds 10 when 10 or fewer are left.
  int tempInterval = 45;
  /// The countdown advances only while true.
  bool isTimerRunning = false;
  /// Once true the countdown never advances again in this scene.
  bool RemoveHalfTime = false;
  /// Set while a race is on (the countdown does not read it).
  bool gameStartedShowInter = false;

  /// "Ad in N" and its object; the warning's ring (fill 0..1).
  Ref<Text> adWarning;
  Ref<Transform> adWarningObject;
  Ref<Image> filler;
  /// The curtain carrying AdLoading: showing it shows a gameplay interstitial.
  Ref<Transform> adLoadingPanel;
  /// The reward offer panel and its two reward buttons.
  Ref<GameObject> inGamePanel;
  Ref<Button> coinsRewarded, ballScaleRewarded;

  /// The panel's ball-growth reward, behind a rewarded video.
  void rewardButtonClicked();
  /// The panel's 500 coins, behind a rewarded video.
  void rewardCashClicked();
  /// No thanks: the interstitial, then the game goes on.
  void noThanksButtonClicked();
  /// A rewarded video that stops the timer for this scene.
  void showRewardedToRemoveAd();
  /// Shows the ad-loading curtain (a gameplay interstitial).
  void showInterstitial();
  /// The Gold Rush panel's reward: the panel closes, and the showing reward bar is paid behind a
  /// rewarded video; with no bar to pay (none, already paid, a bad bar, twice an empty pile) no
  /// video plays.
  void goldRewarded();

  /// The ball-growth reward itself.
  void ballReward();
  /// The coins reward itself.
  void cashReward();
  /// The removal itself.
  void removeTimer();

  void Awake() override;
  /// Takes the interval and starts the countdown once the tutorial is done.
  void Start() override;
  void OnDestroy() override;

  /// Seconds of snow the ball reward adds below level 5 and from level 5 on.
  static constexpr float kBallRewardEarly = 0.6f, kBallRewardLate = 0.2f;
  /// Snow at or above which the ball reward adds nothing.
  static constexpr float kBallRewardCap = 1.2f;
  /// Coins of the cash reward.
  static constexpr int kCashReward = 500;

 private:
  void takeInterval();
  Routine countdown();
  Routine noThanks();
  void tick();
  void reset();
  void closePanel();
  void offerReward(void (inGameAd::*reward)());
  bool raceAllowsTicks() const;
  bool counting_ = false;
  bool thankingNo_ = false;  // a no-thanks is closing the panel: more taps on it change nothing
};

}  // namespace flurry
