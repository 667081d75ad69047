#pragma once
// The race scene's context: the one place where a race's phase changes and where the race's
// freezes are held, and what the racers, the finish, the clock and the camera need from the race
// manager and its neighbours (the ad layer, the toasts). The race manager creates it on its own
// object as the race scene opens and points its hooks at itself; it dies with the scene, and
// every reference to it then reads null. Race code reaches the rest of the game only through it.
//
// Phases: Opening → Menu → Racing → Won | Lost | TimedOut; a requested race goes from Opening
// straight to Racing. A decided race (Won, Lost) stays decided: the first report wins, later
// ones are refused (two racers into the finish in one step: the first counts). A timed-out race
// takes no finish until more time puts it back to Racing. Pausing is not a phase: it is the
// Pause hold, and a race can be paused in any phase.
#include <functional>
#include <string>

#include "platform/object.h"
#include "race/race_modes.h"

namespace flurry {

class LevelBehaiour;

enum class RacePhase { Opening, Menu, Racing, Won, Lost, TimedOut };

/// The phase's name as logs and result lines give it ("racing", "won", ...).
const char* racePhaseName(RacePhase p);

class RaceContext : public Component {
 public:
  /// The open race scene's context; null when there is none.
  static RaceContext* current() { return instance_.get(); }

  // ---- The phase
  /// Where the race is.
  RacePhase phase() const { return phase_; }
  /// The kind of race this scene plays, fixed as it opens.
  RaceMode mode = RaceMode::Main;
  /// The numbers of its texts, taken as it starts.
  RaceNumbers numbers;
  /// The racer whose finish decided the race; null before that (and for a time-out).
  Ref<GameObject> winner;
  /// Won or Lost.
  bool decided() const { return phase_ == RacePhase::Won || phase_ == RacePhase::Lost; }
  /// The rules of this race's mode.
  const RaceModeRules& rules() const { return RaceModeRules::of(mode); }

  /// The scene is set up and waits for the start button.
  void showMenu();
  /// The race is on. False when it is decided already or frozen on its time-out.
  bool start();

  // ---- Reports. Each returns true when it decided the race (and ran the owner's reaction).
  /// The player entered the main finish.
  bool playerFinished();
  /// A bot entered the main finish.
  bool botFinished(GameObject* bot);
  /// The player entered the Boss finish.
  bool bossPlayerFinished();
  /// A Boss animal entered the finish first.
  bool animalFinished(GameObject* animal);
  /// The Boss win ball hit the gorilla (after the Boss win): runs the owner's reaction.
  void ballHitGorilla();
  /// The level's clock reached 0: the race freezes on its time-out panel. Refused (false) once
  /// the race is decided.
  bool clockRanOut();
  /// More time was granted: the time-out freeze ends and the race goes on.
  void clockRestarted();
  /// The lost panel goes up after a rival's win: the owner shows it and the game freezes.
  void showLostPanel();

  // ---- Freezes the race holds
  /// The pause panel: held until resume().
  void pause();
  void resume();
  /// Lets go of every freeze this race holds (leaving the race; the scene closing).
  void releaseHolds();

  // ---- What the race reads from the race manager and its neighbours. Unset: null, no-op.
  /// The layout being raced (its gates and their stairs).
  std::function<LevelBehaiour*()> currentLevel;
  /// The player's character on the track.
  std::function<GameObject*()> playerObject;
  /// The camera on the player (name tags turn to it).
  std::function<Transform*()> playerCamera;
  /// Mutes (true) or unmutes the rolling walk sound.
  std::function<void(bool muted)> setWalkMuted;
  /// Stops the level countdown and the gameplay ad timer (a win walk or a rival's dance begins).
  std::function<void()> stopRaceTimers;
  /// Switches the gameplay ad timer's countdown.
  std::function<void(bool running)> setAdTimerRunning;
  /// Shows the gameplay ad timer's ad-loading curtain.
  std::function<void()> showAdLoadingPanel;
  /// Tells the ad layer the race is over for its in-game interstitial.
  std::function<void()> clearGameStartedShowInter;
  /// The win ball of the main race (boss false) or of the Boss race (boss true).
  std::function<GameObject*(bool boss)> winBall;
  /// Hides the player camera and shows the ball camera; with `lookAt` it follows that too.
  std::function<void(GameObject* lookAt)> showBallCamera;
  /// Turns the player camera to `racer` (a rival's win dance).
  std::function<void(Transform* racer)> watchRacer;
  /// The race manager's Victory(): results, rewards, the next level.
  std::function<void()> victory;
  /// The ramp-complete interstitial, when the ad layer asks for one.
  std::function<void()> rampCompleteInterstitial;
  /// The shown ball scale of a bot's object; negative when it is not a bot.
  std::function<float(GameObject* bot)> ballScaleOf;
  /// Seconds on the level's clock for this race; 0 or less: the level has no time.
  std::function<float()> clockSeconds;
  /// Shows "Reward Granted!".
  std::function<void()> rewardGranted;

  // ---- The owner's reactions to decisions (the race manager's design methods).
  std::function<void()> onPlayerWon, onBossPlayerWon, onBallHitGorilla, onLostPanel;
  std::function<void(GameObject* bot)> onBotWon;
  std::function<void(GameObject* animal)> onAnimalWon;

  /// Becomes the current context.
  void Awake() override;
  /// No longer current; whatever the race held is let go.
  void OnDestroy() override;

 private:
  bool enter(RacePhase next);
  bool decide(RacePhase outcome, GameObject* who, const std::function<void()>& reaction);
  GameObject* player() const;
  static inline Ref<RaceContext> instance_;
  RacePhase phase_ = RacePhase::Opening;
};

}  // namespace flurry
