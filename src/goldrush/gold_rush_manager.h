#pragma once
// The Gold Rush scene's run manager. Two kinds of run: a gold run (no clock, no monsters; a
// finished path completes it) and a monster run (every path, door and buy point finished,
// monsters chasing, a clock of GoldRushLevelTime seconds; the batteries carried at time-out are
// paid out as coins). It runs the clock, the HUD, the pause and end panels and their rewards.
//
// Rules:
// - The run's kind is set by the scene builder (monsterRun) from the request the offers write;
//   every piece of the yard asks isMonsterRun(), so no creation order decides it.
// - Freezes are held reasons: Hold::Pause for the pause panel (so isPaused reads it), and
//   Hold::GoldRushPanel for the time-out. Every way out (leave()) lets both go before the scene
//   loader starts, and loads "GamePlay".
// - Every reward button pays once per showing of its panel: a second press, or a press after
//   the video already paid, does nothing. The time-out pays max(carried, 0), or 5 when the
//   runner carries none; the double pays twice that again after a completed video.
#include <string>

#include "platform/audio_source.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/joystick.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/text.h"

namespace flurry {

class GoldPathmanager;
class PlayerCont;

class GoldRushManager final : public Component {
 public:
  /// The scene's manager; null once it is gone.
  static inline Ref<GoldRushManager> instance;

  /// Coins of "no thanks" on the completion panel, and of its double.
  static constexpr int kCompleteReward = 2000, kCompleteDouble = 4000;
  /// Coins of a time-out with nothing carried.
  static constexpr int kEmptyTimeOutReward = 5;

  /// A monster run (set by the scene builder before the scene wakes).
  bool monsterRun = false;
  /// Scene reference; the manager does not read it.
  Ref<Joystick> joystick;
  /// The runner.
  Ref<PlayerCont> playerCont;
  /// The reward panel shown by completeLevel.
  Ref<GameObject> levelComplete;
  /// The double button of that panel; not interactable for 2 s after a press.
  Ref<Button> doublRewardButton;
  /// Shows the runner's currentBatteryCollect.
  Ref<Text> batteryCollectText;
  /// What to do, shown for the first seconds of a visit (may be null).
  Ref<GameObject> hint;
  Ref<Text> hintText;
  /// Seconds the hint stays.
  float hintSeconds = 6.0f;
  /// The scene's paths; the first one's buy point is always on offer in a gold run.
  std::vector<Ref<GoldPathmanager>> paths;
  /// Parent of the monsters; active only in a monster run.
  Ref<GameObject> Monsters;
  /// Shown when a path is finished.
  Ref<GameObject> completePanel;
  /// Its fill bar; full, it calls onCompleteFill.
  Ref<Image> completeFill;
  /// Shown on a gold run whose paths are all finished: the way back.
  Ref<GameObject> yardDonePanel;
  /// The pause panel.
  Ref<GameObject> pausePanel;
  /// Clock text ("00:20") and bar (remaining / total).
  Ref<Text> timer;
  Ref<Image> timeFiller;
  /// Monster-run HUD and the clock widget.
  Ref<GameObject> goldRushUI, goldRushTimerObject;
  /// Shown at time-out.
  Ref<GameObject> timeOutPanel;
  /// Clock length, seconds.
  float GoldRushLevelTime = 20.0f;
  /// Shows the coins the time-out paid.
  Ref<Text> goldCollected;
  /// Clock value, seconds.
  float RemainingTime = 20.0f;
  /// Plays pickUp.
  Ref<AudioSource> source;
  /// The clip pickBattery plays (may be null).
  AudioClipPtr pickUp;
  /// Parent of the batteries the reward bars make.
  Ref<Transform> tilesParent;
  /// False on the first frame; true from the time-out on.
  bool isLevelCompleted = false;
  /// Coins the time-out paid (the doubled reward is twice this).
  int reward = 0;
  /// The run's end for the result line: "" while it plays, "complete" or "timeout".
  std::string outcome;

  /// Sets the yard up for its kind of run.
  void Awake() override;
  /// Logs the start.
  void Start() override;
  /// Shows the carried count.
  void Update() override;
  /// Clears instance and lets go of the holds.
  void OnDestroy() override;

  /// The scene's run is a monster run (no manager: the stored offer says).
  static bool isMonsterRun();
  /// The run is on: not completed, not timed out, not being left (the gameplay ad timer counts
  /// only then).
  bool playing() const { return outcome.empty() && !leaving_; }

  /// Plays the pick-up sound.
  void pickBattery();
  /// Time-out double: twice the reward again, after a video.
  void doubleReward();
  /// The double's video was watched: twice the reward, then the race.
  void doubleRewardDone();
  /// Completion double: 4000 coins after a video.
  void doubleRewardClicked();
  /// Its video was watched: 4000 coins, then the race.
  void giveDoubleReward();
  /// Completion: 2000 coins.
  void noThanksClicked();
  /// The double button rests for 2 s of real time.
  Routine setTarget();
  /// The completion fill is full: the reward panel follows.
  void onCompleteFill();
  /// 0.1 s later the reward panel (and, when ads are served, the interstitial curtain).
  Routine completeLevel();
  /// A path was finished: the runner stops and the completion panel shows.
  void onCompletePath();
  /// Back to the race, with the button sound.
  void exitGold();
  /// Back to the race.
  void Home();
  /// Freezes the run behind the pause panel (the curtain shows; a gold run stops the ad timer).
  void pause();
  /// Hides the pause panel and lets its freeze go.
  void Resume();
  /// The clock.
  Routine goldRushTimer();
  /// The clock's text for `seconds`: "00:20".
  static std::string clockText(float seconds);
  /// The coins a time-out pays for `carried` batteries.
  static int timeOutReward(int carried);
  /// Lets go of the run's holds and loads "GamePlay".
  void leave();
  /// The runner's count, never below 0.
  int carried() const;

 private:
  Routine holdRunner();
  void writeClock();
  void timeOut();
  void showPanel(const Ref<GameObject>& panel);
  bool takeReward();
  bool rewardTaken_ = false;
  int shownCount_ = -1;
  bool leaving_ = false;
};

}  // namespace flurry
