/*
 * Runs one race scene from opening to result. Awake settles the stored level, fixes the race's
 * mode and numbers and fills the race context with callbacks; Start then runs a routine that
 * gathers the roster, loads the level scene on top of this one, takes its layout and wires the
 * start button. startGameplay places the bots or animals and starts the context, and the context's
 * callbacks lead back here to the win and loss steps and to Victory. The layout has to be known
 * before racers are placed, because start spots and stairs are read from it. The player and
 * playerController lists run in parallel, with currentPlayer indexing both.
 */
#include "flow/game_play_manager.h"

#include <algorithm>

#include "ads/max_ad_manager.h"
#include "audio/sound_manager.h"
#include "flow/game_manager.h"
#include "flow/level_complete_anim.h"
#include "flow/level_complete_anim1.h"
#include "flow/demo_toast.h"
#include "lobby/level_reward_handler_script.h"
#include "flow/gameplay_ad_hooks.h"
#include "flow/ui.h"
#include "platform/analytics.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/toast.h"
#include "platform/tween.h"
#include "race/ai_controller.h"
#include "race/ball_trigger.h"
#include "race/cameramovement.h"
#include "race/death_enemey.h"
#include "race/finishtrigger.h"
#include "race/onboarding_hints.h"
#include "race/player_controller.h"
#include "race/quarn_manager.h"
#include "state/level_behaiour.h"
#include "state/level_manager.h"
#include "state/levels_number_manager.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
// Reads 0 while nothing is stored, so a new player counts as still in the tutorial; levelComplete
// writes the 1.
int tutorialDone() { return PlayerPrefs::GetInt(MyPlayerPrefs::Tutorial, 0); }

void setCountdownRunning(bool on) {
  if (QuarnManager::instance) QuarnManager::instance->isTimerRunning = on;
}

// The hook may be unset, so it is tested before the call.
void setAdTimerRunning(bool on) {
  if (GameplayAdHooks::setTimerRunning) GameplayAdHooks::setTimerRunning(on);
}

// Panels are optional in a scene; a missing one skips its step instead of crashing the caller.
void show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

void GamePlayManager::Awake() {
  levelCompleted = false;
  instance = this;
  // Has to run before openRace, which copies the stored level into the race's numbers.
  checkStoredLevel();
  if (fadeImage) {
    fadeImage->gameObject()->SetActive(true);
    // Changes the alpha alone and keeps the authored colour; the cover hides the scene until
    // opening() fades it out.
    Color c = fadeImage->color;
    c.a = 1.0f;
    fadeImage->color = c;
  }
  openRace();
}

void GamePlayManager::Start() { startRoutine(opening()); }

// The hub's list wins when a hub is live and holds one, else the shipped list serves, so a scene
// without a hub still finds its levels.
const LevelsNumberManager& GamePlayManager::catalogue() const {
  return GameManager::instance && GameManager::instance->levelNumberManager ? *GameManager::instance->levelNumberManager
                                                                            : LevelsNumberManager::shipped();
}

// A stored level whose catalogue entry points past the level scenes in the build would open
// nothing (or another scene), and the clock and the events would name a level that does not
// exist: the race opens the first level instead, before anything reads the stored one.
void GamePlayManager::checkStoredLevel() {
  const LevelsNumberManager& cat = catalogue();
  // With 10 scenes in the build and a margin of 3, there are 7 level scenes and the valid offsets
  // are 0 to 6.
  const int levelScenes = SceneManager::sceneCountInBuildSettings() - levelMarginScenes;
  const int selected = MyPlayerPrefs::getSelectedLevel();
  // An index outside the catalogue becomes -1, so it fails the same range test as an entry that
  // points too far.
  const int offset = selected >= 0 && selected < int(cat.levels.size()) ? cat.levels[size_t(selected)] : -1;
  // With no level scenes at all there is nothing to check against, and the stored level is left
  // alone.
  if (levelScenes <= 0 || (offset >= 0 && offset < levelScenes)) return;
  Log::error("race: stored level " + std::to_string(selected) + " points at no level scene in the build (offset " +
             std::to_string(offset) + ", " + std::to_string(levelScenes) + " level scenes); opening the first level");
  MyPlayerPrefs::setSelectedLevel(0);
}

void GamePlayManager::OnDestroy() {
  // If another manager has already become the instance, its pointer must survive this one's
  // destruction.
  if (instance.get() == this) instance = nullptr;
}

int GamePlayManager::raceLevelIndex() const { return race ? race->rules().levelIndex(race->numbers) : 0; }

// The race this scene plays is fixed as it opens: the tutorial until it is won, else what was
// asked for, else the stored main level. A fresh race scene runs at normal speed (a Boss kick
// may have left the last one at double).
void GamePlayManager::openRace() {
  // A context already on the object is reused; a second one would split the phase and hooks
  // between two components.
  if (!race) race = gameObject()->GetComponent<RaceContext>();
  if (!race) race = gameObject()->AddComponent<RaceContext>();
  const std::optional<RaceRequest>& asked = RaceRequest::pending();
  // The tutorial outranks a pending request: a Boss request with the tutorial still at 0 opens as
  // the tutorial. The request is only read here, not cleared.
  race->mode = tutorialDone() == 0 ? RaceMode::Tutorial : asked ? asked->mode : RaceMode::Main;
  // A snapshot of the level numbers; startGameplay reads the selected and Hurdles levels again.
  race->numbers = {MyPlayerPrefs::getSelectedLevel(), MyPlayerPrefs::getHurdlesLevel(), testLevelNum()};
  Time::setGameplayScale(1.0f);
  wireRaceContext();
}

// The race manager is the one place that knows the race's members; everything the racers need
// from it goes through the context, which dies with it.
void GamePlayManager::wireRaceContext() {
  RaceContext& r = *race;
  // The callbacks that need the manager hold this reference and test it first, so a call after the
  // manager is gone does nothing or returns an empty result.
  Ref<GamePlayManager> self(this);
  r.currentLevel = [self]() -> LevelBehaiour* { return self ? self->currentLevel.get() : nullptr; };
  // Returns null until opening() has filled the roster, and whenever the index lies outside it.
  r.playerObject = [self]() -> GameObject* {
    if (!self || self->currentPlayer < 0 || self->currentPlayer >= int(self->player.size())) return nullptr;
    return self->player[size_t(self->currentPlayer)].get();
  };
  r.playerCamera = [self]() -> Transform* { return self && self->playerVCam ? self->playerVCam->transform() : nullptr; };
  r.setWalkMuted = [self](bool muted) {
    if (self && self->walk) self->walk->mute = muted;
  };
  r.stopRaceTimers = [] {
    setCountdownRunning(false);
    if (GameplayAdHooks::setTimerRunning) GameplayAdHooks::setTimerRunning(false);
  };
  r.setAdTimerRunning = setAdTimerRunning;
  r.clearGameStartedShowInter = [] {
    if (GameplayAdHooks::setGameStarted) GameplayAdHooks::setGameStarted(false);
  };
  r.showAdLoadingPanel = [] {
    if (GameplayAdHooks::showAdLoadingPanel) GameplayAdHooks::showAdLoadingPanel();
  };
  r.winBall = [self](bool boss) -> GameObject* {
    if (!self) return nullptr;
    const Ref<SplineFollower>& ball = boss ? self->playerBallAnimD : self->playerBallAnim;
    return ball ? ball->gameObject() : nullptr;
  };
  // Without a target the ball camera keeps the one it had but is still switched on.
  r.showBallCamera = [self](GameObject* lookAt) {
    if (!self) return;
    if (self->playerVCam) self->playerVCam->gameObject()->SetActive(false);
    if (self->ballVCam) {
      if (lookAt) {
        self->ballVCam->follow = lookAt->transform();
        self->ballVCam->lookAt = lookAt->transform();
      }
      self->ballVCam->gameObject()->SetActive(true);
    }
  };
  r.watchRacer = [self](Transform* racer) {
    if (!self || !self->playerVCam) return;
    self->playerVCam->follow = racer;
    self->playerVCam->lookAt = racer;
  };
  r.victory = [self] {
    if (self) self->startRoutine(self->Victory());
  };
  // Needs both the ad manager's ramp switch and a live hub; without either the ramp ends with no
  // interstitial.
  r.rampCompleteInterstitial = [] {
    if (MaxAdManager::Instance && MaxAdManager::Instance->showInterOnRampComp && GameManager::instance)
      GameManager::instance->ShowGamePlayInterstitial();
  };
  r.ballScaleOf = AIcontroller::ballScaleOf;
  // A factor of 0 means no clock, reported as 0 seconds. Otherwise the level's time is scaled: a
  // factor of 1.5 on a 60 s level gives 90 s. The stored level is read at each call, not taken
  // from the race's snapshot.
  r.clockSeconds = [self]() -> float {
    if (!self || !self->race) return 0.0f;
    const float factor = self->race->rules().clockFactor;
    return factor > 0.0f ? factor * self->catalogue().timeOf(MyPlayerPrefs::getSelectedLevel()) : 0.0f;
  };
  // The in-game toast is preferred while one is live; the platform's own is the fallback.
  r.rewardGranted = [] {
    if (DemoToast* t = DemoToast::instance.get()) t->ShowToastMessage(GameManager::kRewardGranted);
    else Toast::show(GameManager::kRewardGranted);
  };
  r.onPlayerWon = [self] {
    if (self) self->levelComplete();
  };
  r.onBotWon = [self](GameObject* bot) {
    if (self) self->botWon(bot);
  };
  r.onLostPanel = [self] {
    if (self) self->showLost();
  };
  r.onBossPlayerWon = [self] {
    if (self) self->levelCompleteDefeat();
  };
  r.onAnimalWon = [self](GameObject*) {
    if (!self) return;
    self->levelCompleted = true;
    // A decided race stops its clock: a Boss loss behind its panel must not time out as well.
    if (self->race && self->race->stopRaceTimers) self->race->stopRaceTimers();
    for (const std::string& event : self->race->rules().failedEvents(self->race->numbers)) Analytics::logEvent(event);
    self->levelfailedDefeat();
  };
  // Leads to Dead_Gorilla, which starts Victory itself.
  r.onBallHitGorilla = [self] {
    if (self) self->Dead_Gorilla();
  };
}

// ---------------------------------------------------------------------------------------------
// Opening

Routine GamePlayManager::opening() {
  // The two lists are rebuilt together with one entry per child, even for a child without a player
  // component, so one index means the same character in both.
  player.clear();
  playerController.clear();
  if (playerParent) {
    for (int i = 0; i < playerParent->childCount(); ++i) {
      GameObject* g = playerParent->child(i)->gameObject();
      player.push_back(g);
      playerController.push_back(g->GetComponent<PLayerController>());
      // The whole roster starts hidden; updatePlayer switches on the one that races.
      g->SetActive(false);
    }
  }
  co_await nextFrame();

  loadLevelScene();
  // setLevel reads LevelManager::instance, which comes with the level scene, so this wait stands
  // between the load and the lookup.
  co_await seconds(0.1f);

  if (fadeImage) {
    // The tween's callbacks hold their own reference and test it, because the cover may be
    // destroyed before the fade ends.
    Ref<Image> fade = fadeImage;
    // Ends any earlier tween on the cover, so two of them cannot drive its alpha at once.
    Tween::kill(fade.get());
    Tween::to([fade] { return fade ? fade->color.a : 0.0f; },
              [fade](float a) {
                if (fade) fade->color.a = a;
              },
              0.0f, 0.5f, fade.get())
        .setDelay(0.5f)
        .onComplete([fade] {
          if (fade) fade->gameObject()->SetActive(false);
        });
  }

  // Must come before updatePlayer, which takes the start spot and the stair from currentLevel.
  setLevel();
  // An empty roster is skipped, as clamping to an upper bound of -1 would be undefined. Otherwise
  // a stored choice of 7 among 5 characters becomes 4.
  if (!player.empty()) {
    currentPlayer = std::clamp(MyPlayerPrefs::getSelectedPlayer(), 0, int(player.size()) - 1);
    updatePlayer(currentPlayer);
  }
  if (cameramovement::Instance) cameramovement::Instance->setVal();

  // Modes without a menu start at once. Clearing the request afterwards does not change this race,
  // whose mode is already fixed in the context, but the next opening of the scene will not repeat
  // it.
  if (race && race->rules().skipsMenu) {
    startGameplay();
    RaceRequest::clear();
  }

  if (startButton) {
    // Drops earlier listeners, so a press runs just the ones added below.
    startButton->onClick.RemoveAllListeners();
    // Decided once, as the scene opens: with the ad manager's play-button switch on and the
    // tutorial done, the start button opens the shop instead of the race.
    const bool shopFirst = MaxAdManager::Instance && MaxAdManager::Instance->showinteronplaybutton && tutorialDone() == 1;
    startButton->onClick.AddListener([] {
      if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
    });
    if (shopFirst) {
      startButton->onClick.AddListener([this] { openShop(); });
      show(shopButtonMenu, false);
    } else {
      startButton->onClick.AddListener([this] { startGameplay(); });
    }
  }
  if (race) race->showMenu();
}

void GamePlayManager::loadLevelScene() {
  const LevelsNumberManager& cat = catalogue();
  const int levelScenes = SceneManager::sceneCountInBuildSettings() - levelMarginScenes;
  // A main level whose catalogue entry points past the level scenes in the build would open
  // nothing (or another scene): fall back to the first level.
  auto mainLevelScene = [&](int levelIndex) {
    const int offset = levelIndex >= 0 && levelIndex < int(cat.levels.size()) ? cat.levels[size_t(levelIndex)] : -1;
    if (offset < 0 || offset >= levelScenes) {
      Log::error("race: level " + std::to_string(levelIndex) + " points at no level scene in the build (offset " +
                 std::to_string(offset) + ", " + std::to_string(levelScenes) + " level scenes); opening the first level");
      return levelMarginScenes + (cat.levels.empty() ? 0 : std::clamp(cat.levels[0], 0, std::max(0, levelScenes - 1)));
    }
    // A margin of 3 and an offset of 4 open build scene 7.
    return levelMarginScenes + offset;
  };

  const RaceModeRules& rules = race->rules();
  // A mode that names its own scene is loaded by name and leaves currentLevelNum untouched. Both
  // loads are additive, because the menu, roster and this manager must stay.
  if (rules.scene) {
    SceneManager::LoadScene(rules.scene, LoadSceneMode::Additive);
  } else {
    currentLevelNum = mainLevelScene(race->mode == RaceMode::Test ? race->numbers.test : race->numbers.selected);
    SceneManager::LoadScene(currentLevelNum, LoadSceneMode::Additive);
  }
  // Recorded as the level loads, so the race need not be won or even started.
  if (rules.marksHurdlePlayed) PlayerPrefs::SetInt(MyPlayerPrefs::HurdlePlayed, 1);

  // The whole roster gets the normal look, not just the chosen character, since updatePlayer can
  // bring in another one later.
  for (const Ref<PLayerController>& pc : playerController) {
    if (!pc) continue;
    if (pc->ballScaler)
      if (auto* mr = pc->ballScaler->gameObject()->GetComponentInChildren<MeshRenderer>()) mr->material.color = normalBall;
    if (auto* tp = pc->gameObject()->GetComponentInChildren<TrailPoints>()) tp->color = normalTrail;
  }

  if (levelText) levelText->text = rules.caption(race->numbers);
}

void GamePlayManager::setLevel() {
  // Stays empty when no level manager is live; the placing helpers below accept a null level and
  // leave racers where they stand.
  currentLevel = LevelManager::instance ? LevelManager::instance->currentLevel : Ref<LevelBehaiour>();
  if (currentLevel) currentLevel->gameObject()->SetActive(true);
  // The walking mesh is built now, behind the fade, rather than on the race's first step.
  if (currentLevel) Engine::current().system<Navigation>().ensureMesh();
  anni = LevelCompleteAnim1::instance;
  // The tile groups are authored on the racers in a scene; here the layout arrives with the
  // level scene, so the roster takes them now.
  for (const Ref<PLayerController>& pc : playerController) {
    if (!pc) continue;
    // Emptied first so groups do not pile up. Null groups are left out, so positions here may not
    // match those in tilesManager.
    pc->mytargetparents.clear();
    if (currentLevel)
      for (const Ref<ColorPlacer>& t : currentLevel->tilesManager)
        if (t) pc->mytargetparents.push_back(t->gameObject());
  }
  if (!currentLevel) Log::error("race: the level scene brought no layout to race on");
}

// ---------------------------------------------------------------------------------------------
// Racers

namespace {
// Spot 0 is the player's, and bot or animal i takes spot i + 1. Null when the layout has no such
// spot.
Transform* startPosition(LevelBehaiour* level, int i) {
  if (!level || !level->startPoint) return nullptr;
  const auto& list = level->startPoint->startPositions;
  return i >= 0 && i < int(list.size()) ? list[size_t(i)].get() : nullptr;
}

// The stage picks the gate and the index picks a stair on it; either one out of range gives null.
Stairs* stairOf(LevelBehaiour* level, int stage, int index) {
  if (!level || stage < 0 || stage >= int(level->eliminaters.size())) return nullptr;
  Eliminater* gate = level->eliminaters[size_t(stage)].get();
  if (!gate || index < 0 || index >= int(gate->Stairs_.size())) return nullptr;
  return gate->Stairs_[size_t(index)].get();
}

// Does nothing when either side is null, so a missing spot leaves the racer where it was authored.
void placeAt(GameObject* g, Transform* spot) {
  if (!g || !spot) return;
  g->transform()->setPosition(spot->position());
  g->transform()->setRotation(spot->rotation());
}
}  // namespace

void GamePlayManager::updatePlayer(int val) {
  if (val < 0 || val >= int(player.size())) {
    Log::error("race: no character " + std::to_string(val) + " in the roster");
    return;
  }
  // The old character goes off before the new one comes on, so two never stand on the track. When
  // both are the same it is simply placed again and switched back on.
  if (currentPlayer >= 0 && currentPlayer < int(player.size()) && player[size_t(currentPlayer)])
    player[size_t(currentPlayer)]->SetActive(false);
  GameObject* g = player[size_t(val)].get();
  if (!g) return;
  placeAt(g, startPosition(currentLevel.get(), 0));
  g->SetActive(true);
  if (PLayerController* pc = playerController[size_t(val)].get()) {
    // Stair 1 belongs to the player; setAiPos gives the bots the others.
    pc->assignedStairIndex = 1;
    // Past the last gate the stair stays what it was.
    if (Stairs* st = stairOf(currentLevel.get(), pc->stage, 1)) pc->assignStair = st;
    pc->joystick = joystick;
  }
  if (playerVCam) {
    // Targets are set before snap(), so that it acts on the new character.
    playerVCam->follow = g->transform();
    playerVCam->lookAt = g->transform();
    playerVCam->snap();
  }
  currentPlayer = val;
}

void GamePlayManager::setAiPos() {
  // Sized to match the bots, with empty entries for missing ones, so index i means the same bot in
  // both lists and users must test for null.
  aiController.assign(ai.size(), Ref<AIcontroller>());
  for (int i = 0; i < int(ai.size()); ++i) {
    GameObject* g = ai[size_t(i)].get();
    if (!g) continue;
    placeAt(g, startPosition(currentLevel.get(), i + 1));
    g->SetActive(true);
    AIcontroller* bot = g->GetComponent<AIcontroller>();
    aiController[size_t(i)] = bot;
    if (!bot) continue;
    // Skips stair 1, the player's: bots 0, 1 and 2 get stairs 0, 2 and 3.
    bot->assignedStairIndex = i == 0 ? 0 : i + 1;
    bot->assignStair = stairOf(currentLevel.get(), bot->stage, bot->assignedStairIndex);
    bot->setMyTargetTiles();
  }
}

void GamePlayManager::setAnimalPos() {
  // Bounded by the number of bots as well as animals: with 3 bots, a fourth animal is not placed.
  // Animals use the bots' spots, as a race has one kind or the other.
  for (int i = 0; i < int(ai.size()) && i < int(animals.size()); ++i) {
    GameObject* g = animals[size_t(i)].get();
    if (!g) continue;
    placeAt(g, startPosition(currentLevel.get(), i + 1));
    g->SetActive(true);
  }
}

// ---------------------------------------------------------------------------------------------
// The race

void GamePlayManager::startGameplay() {
  show(levelobj, true);
  if (joystick) joystick->gameObject()->SetActive(true);
  // Read again because the stored levels may have changed since the scene opened; the events and
  // captions of this race use these numbers.
  race->numbers.selected = MyPlayerPrefs::getSelectedLevel();
  race->numbers.hurdles = MyPlayerPrefs::getHurdlesLevel();
  const RaceModeRules& rules = race->rules();
  if (!rules.animals) setAiPos();
  Analytics::logEvent(rules.startEvent(race->numbers));
  if (rules.animals) {
    setAnimalPos();
  } else {
    // Runs after setAiPos has placed every bot and given it its stair and tiles.
    for (const Ref<AIcontroller>& bot : aiController)
      if (bot) bot->startAi();
  }
  show(menuPanel, false);
  // A race against animals says so as it opens, and what wins it.
  if (rules.animals) show(bossTitle, true);
  setCountdownRunning(true);
  setAdTimerRunning(true);
  if (GameplayAdHooks::setGameStarted) GameplayAdHooks::setGameStarted(true);
  // Comes after racers are placed and both timers are set running, so the race opens on a complete
  // track.
  race->start();
  raceStarted = true;
}

// A bot was first into the finish: the player's steering goes and the loss is on record; the
// bot's own dance and the lost panel after it follow (showLost).
void GamePlayManager::botWon(GameObject*) {
  // levelCompleted is not set yet; showLost sets it when the panel appears. The loss events are
  // logged here alone, so they go out once.
  if (joystick) joystick->gameObject()->SetActive(false);
  for (const std::string& event : race->rules().failedEvents(race->numbers)) Analytics::logEvent(event);
}

void GamePlayManager::showLost() {
  // Also puts the character back on its start spot and points the player camera at it.
  updatePlayer(MyPlayerPrefs::getSelectedPlayer());
  if (cameramovement::Instance)
    if (cameramovement::Instance->gamelost) cameramovement::Instance->gamelost->SetActive(true);
  levelCompleted = true;
}

void GamePlayManager::levelComplete() {
  levelCompleted = true;
  if (joystick) joystick->gameObject()->SetActive(false);
  const int selected = MyPlayerPrefs::getSelectedLevel();
  const int levelScenes = SceneManager::sceneCountInBuildSettings() - levelMarginScenes;
  // The level after the last wraps to the first: with 7 level scenes, 5 leads to 6 and 6 leads to
  // 0.
  const int next = selected + 1 < levelScenes ? selected + 1 : 0;
  // The next level becomes owned even after a tutorial win, although the selected level does not
  // move then.
  MyPlayerPrefs::setOwnLevel(next, 1);
  OnboardingHints::recordWin(race->mode, race->numbers.selected);
  if (tutorialDone() == 1) {
    MyPlayerPrefs::setSelectedLevel(next);
  } else {
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
    // Stays where it was (level index 0 for a new player), now on record.
    MyPlayerPrefs::setSelectedLevel(selected);
    // Victory chooses its panel by this flag, because the stored tutorial value already reads 1 by
    // then.
    if (ui::instance) ui::instance->isTutorial = true;
  }
  for (const Ref<AIcontroller>& bot : aiController)
    if (bot) bot->stopAi();
  PLayerController* pc = currentPlayer < int(playerController.size()) ? playerController[size_t(currentPlayer)].get() : nullptr;
  LevelCompleteAnim* end = currentLevel ? currentLevel->levelCompleteAnim.get() : nullptr;
  if (pc) pc->playLevelWin(end && end->playerEndPos ? end->playerEndPos->transform() : nullptr);
  if (playerBallAnim && end) {
    // The ball gets its path with following off, so it does not set out along it from here.
    playerBallAnim->spline = end->splinePath;
    playerBallAnim->follow = false;
  }
}

void GamePlayManager::levelCompleteDefeat() {
  levelCompleted = true;
  if (joystick) joystick->gameObject()->SetActive(false);
  const int d = MyPlayerPrefs::getSelectedLeveldefeat();
  // Boss progress has its own counter, which cycles through 0 to 5: 4 leads to 5 and 5 back to 0.
  // The main selected level is untouched.
  MyPlayerPrefs::setSelectedLeveldefeat(d + 1 < 6 ? d + 1 : 0);
  PLayerController* pc = currentPlayer < int(playerController.size()) ? playerController[size_t(currentPlayer)].get() : nullptr;
  if (pc) pc->playLevelWinD(anni && anni->playerEndPos ? anni->playerEndPos->transform() : nullptr);
  if (playerBallAnimD && anni) {
    playerBallAnimD->spline = anni->splinePath;
    playerBallAnimD->follow = false;
  }
}

void GamePlayManager::Dead_Gorilla() {
  // The ball's first child is hidden at the hit, while the ball object itself stays active.
  if (playerBallAnimD && playerBallAnimD->transform()->childCount() > 0)
    playerBallAnimD->transform()->child(0)->gameObject()->SetActive(false);
  if (LevelCompleteAnim1::instance && LevelCompleteAnim1::instance->Gorilla_Monster)
    if (auto* a = LevelCompleteAnim1::instance->Gorilla_Monster->GetComponent<Animator>()) a->Play("Death");
  if (SoundManager::instance) SoundManager::instance->PlaySound(SoundManager::instance->Gorilla);
  if (DeathEnemey::instance) DeathEnemey::instance->EnemeyDeathEvent();
  // Started whether or not the animator, sound or death event above was found, so the win is still
  // paid.
  startRoutine(Victory());
}

Routine GamePlayManager::Victory() {
  // Waits in real time, so a gameplay speed doubled by a Boss kick does not shorten it.
  co_await realtime(1.0f);
  // The request is cleared as a requested race starts, so the event goes by the mode the race
  // was opened in, with the numbers it started with.
  // The win's coins and its record commit together: a crash keeps both or neither.
  PlayerPrefs::Transaction paid;
  if (race) Analytics::logEvent(race->rules().completeEvent(race->numbers));
  MyPlayerPrefs::addCoins(1000);
  // The lobby lays this reward out as money to pick up.
  LevelRewardHandlerScript::recordWin(1000, MyPlayerPrefs::getSelectedLevel());
  // Committed before the panels and the earnings display are touched, so those follow a win
  // already on record.
  paid.commit();
  // The won panel stays hidden after the tutorial; without a way on the new player would be
  // left on a finished course, so the tutorial's own panel takes its place.
  const bool tutorial = ui::instance && ui::instance->isTutorial;
  // A Boss race ends on its own panel, not the main level's.
  const bool boss = race && race->mode == RaceMode::Boss;
  if (!tutorial && cameramovement::Instance) show(boss ? cameramovement::Instance->wondefeat : cameramovement::Instance->won, true);
  if (tutorial) show(tutorialDonePanel, true);
  if (ui::instance) ui::instance->UpdateEarning();
  // Set last, so whoever sees it true finds the coins committed and the panel step done.
  victoryDone = true;
}

void GamePlayManager::levelfailedDefeat() {
  if (joystick) joystick->gameObject()->SetActive(false);
  if (cameramovement::Instance) show(cameramovement::Instance->gamelostdefeat, true);
  // With the request dropped, the next opening of the race scene falls back to the stored main
  // level.
  if (isBossMode() || isHurdlesMode()) RaceRequest::clear();
  if (MaxAdManager::adsServed() && GameplayAdHooks::showAdLoadingPanel) GameplayAdHooks::showAdLoadingPanel();
}

// ---------------------------------------------------------------------------------------------
// Controls

void GamePlayManager::pause() {
  if (GameplayAdHooks::showAdLoadingPanel) GameplayAdHooks::showAdLoadingPanel();
  show(pausePanel, true);
  if (race) race->pause();
  // The countdown and the ad timer live outside the race context, so they are stopped separately
  // from race->pause().
  setCountdownRunning(false);
  setAdTimerRunning(false);
}

// Mirrors pause() for the panel, the race and both timers; a new step in one needs its counterpart
// in the other.
void GamePlayManager::Resume() {
  show(pausePanel, false);
  if (race) race->resume();
  setCountdownRunning(true);
  setAdTimerRunning(true);
}

// The reload builds a new manager and context, so what carries over is what the preferences and
// static state hold.
void GamePlayManager::Home() { SceneLoader::load("GamePlay"); }

void GamePlayManager::openShop() {
  show(shopPanel, true);
  show(menuPanel, false);
}

void GamePlayManager::closeShop() {
  show(shopPanel, false);
  show(menuPanel, true);
}

void GamePlayManager::StartHardMode() {
  // Makes no request of its own, so openRace chooses the mode from the tutorial state and whatever
  // is pending.
  SceneManager::LoadScene("GamePlay");
  show(ModeSelectionPanel, false);
}

void GamePlayManager::StartDefeatMode() {
  // Placed before the load, because the new scene's Awake reads the request in openRace.
  RaceRequest::open({RaceMode::Boss});
  SceneManager::LoadScene("GamePlay");
}

void GamePlayManager::Music_ON() {
  // Flipped before the colour is chosen, so the image shows the new state; the first press turns
  // it off.
  music_on = !music_on;
  if (musicImage) musicImage->color = music_on ? OnSprite_music : OffSprite_music;
}

void GamePlayManager::Vib_ON() {
  vib_on = !vib_on;
  if (vibImage) vibImage->color = vib_on ? OnSprite_vib : OffSprite_vib;
}

}  // namespace flurry
