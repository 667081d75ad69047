#pragma once
// The race scene's controller: the menu, the level scene loaded into it, the roster of player
// characters, the bots and the Boss animals, the start of a race, its win, pause and home.
// It owns the race's context (the phase, the freezes, the hooks racers reach it by), takes the
// race request as the scene opens, and reads the mode's rules from one table. The mode requests
// (ModeFlags) are its static views of that request.
#include <string>
#include <vector>

#include "flow/mode_flags.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/joystick.h"
#include "platform/object.h"
#include "platform/rendering.h"
#include "platform/routine.h"
#include "platform/spline.h"
#include "platform/ui.h"
#include "race/race_context.h"

namespace flurry {

class AIcontroller;
class ColorSelection;
class _CharacterSelection;
class LevelBehaiour;
class LevelCompleteAnim1;
class LevelsNumberManager;
class PLayerController;
class PowerUpsManager;

class GamePlayManager : public Component, public ModeFlags {
 public:
  /// The scene's manager; null once it is destroyed.
  static inline Ref<GamePlayManager> instance;

  // Scene references (set by the scene builder).
  /// The power-up controller of the scene.
  Ref<PowerUpsManager> powerUps;
  /// Full-screen fade cover.
  Ref<Image> fadeImage;
  /// Level caption.
  Ref<Text> levelText;
  /// Menu, mode choice, the menu's shop button, item shop, pause panel.
  Ref<GameObject> menuPanel, ModeSelectionPanel, shopButtonMenu, shopPanel, pausePanel;
  /// The shop's character and colour pickers (either may be missing).
  Ref<_CharacterSelection> characterSelection;
  Ref<ColorSelection> colorSelection;
  /// Steering input of the player.
  Ref<Joystick> joystick;
  /// The win ball of a main race and of a Boss race.
  Ref<SplineFollower> playerBallAnim, playerBallAnimD;
  /// The camera on the racer, and the camera on the win ball.
  Ref<FollowCamera> playerVCam, ballVCam;
  /// Roster index of the character on the track.
  int currentPlayer = 0;
  /// Parent of one object per playable character, in roster order.
  Ref<Transform> playerParent;
  /// The children of playerParent.
  std::vector<Ref<GameObject>> player;
  /// Their player components.
  std::vector<Ref<PLayerController>> playerController;
  /// The three bots.
  std::vector<Ref<GameObject>> ai;
  /// The Boss-mode animals.
  std::vector<Ref<GameObject>> animals;
  /// The bots' components, stored as they are placed.
  std::vector<Ref<AIcontroller>> aiController;
  /// The layout raced on.
  Ref<LevelBehaiour> currentLevel;
  /// Build index of the loaded main or test level scene.
  int currentLevelNum = 0;
  /// Scenes in the build before the first level scene.
  int levelMarginScenes = 3;
  /// The menu switch buttons' images and their looks.
  Ref<Image> musicImage, vibImage;
  Color OnSprite_music = Color::white(), OffSprite_music = Color::white();
  Color OnSprite_vib = Color::white(), OffSprite_vib = Color::white();
  /// The Boss-mode end path, found in the loaded scenes.
  Ref<LevelCompleteAnim1> anni;
  /// Shown instead of the win panel once the tutorial is won: its button goes on to level 1.
  Ref<GameObject> tutorialDonePanel;
  /// Shown when the race starts.
  Ref<GameObject> levelobj;
  /// The Boss race's opening title ("BOSS RACE" and what wins it); it hides itself.
  Ref<GameObject> bossTitle;
  /// The rolling sound, muted while the player stands.
  Ref<AudioSource> walk;
  /// Ball and snow-trail look of the player characters.
  Color normalBall = Color::hex(0xFDFEFF), normalTrail = Color(0.72f, 0.82f, 0.95f, 0.9f);
  /// The race is over (won or lost).
  bool levelCompleted = false;
  /// The menu's start button.
  Ref<Button> startButton;
  /// State of the two menu switches.
  bool music_on = true, vib_on = true;

  /// Puts character `val` on the track.
  void updatePlayer(int val);
  /// Starts the race.
  void startGameplay();
  /// The player reached the finish (main, test, tutorial and Hurdles races).
  void levelComplete();
  /// The player reached the Boss-mode finish.
  void levelCompleteDefeat();
  /// The Boss-mode win ball hit the gorilla.
  void Dead_Gorilla();
  /// The closing routine of every win.
  Routine Victory();
  /// The Boss-mode loss.
  void levelfailedDefeat();
  /// Reloads the race scene through the loading screen.
  void Home();
  /// Shows the item shop and hides the menu, or the reverse.
  void openShop();
  void closeShop();
  /// Pause panel on, time scale 0; and back.
  void pause();
  void Resume();
  /// The menu's two switches.
  void Music_ON();
  void Vib_ON();
  /// Loads the race scene directly; the Boss variant requests a Boss race first.
  void StartHardMode();
  void StartDefeatMode();
  /// Does nothing (a wired control).
  void buttonClicked() {}

  /// The race's context: its phase, mode and hooks. Made as the scene opens; null before.
  Ref<RaceContext> race;
  /// Level index the race started on (the Hurdles level in a Hurdles race).
  int raceLevelIndex() const;
  /// startGameplay() has run.
  bool raceStarted = false;
  /// Victory() has paid the win and shown its panel: the win sequence is over.
  bool victoryDone = false;

  /// Becomes the instance; shows the fade cover.
  void Awake() override;
  /// The opening routine.
  void Start() override;
  /// Clears the instance.
  void OnDestroy() override;

 private:
  Routine opening();
  const LevelsNumberManager& catalogue() const;
  void checkStoredLevel();
  void loadLevelScene();
  void setLevel();
  void setAiPos();
  void setAnimalPos();
  void openRace();
  void wireRaceContext();
  void botWon(GameObject* bot);
  void showLost();
};

}  // namespace flurry
