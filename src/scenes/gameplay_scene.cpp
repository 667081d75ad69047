#include "scenes/gameplay_scene.h"

#include "audio/audio_setup.h"
#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "flow/hub_panels.h"
#include "extras/power_ups_manager.h"
#include "flow/ui.h"
#include "items/color_selection.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/character_visual.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/render_world.h"
#include "platform/scene_loader.h"
#include "platform/spline.h"
#include "platform/text.h"
#include "platform/ui_builder.h"
#include "race/ai_controller.h"
#include "race/cameramovement.h"
#include "race/quarn_manager.h"
#include "race/obstacle_collider.h"
#include "scenes/animal_factory.h"
#include "scenes/bot_factory.h"
#include "scenes/ad_timer_ui.h"
#include "scenes/hurdles_panel.h"
#include "scenes/level_picker_ui.h"
#include "scenes/player_factory.h"
#include "scenes/panel_kit.h"
#include "scenes/race_extras_ui.h"
#include "scenes/race_hud.h"
#include "scenes/settings_panel.h"
#include "scenes/shop_panel.h"
#include "state/race_request.h"

namespace flurry::scenes {

namespace {

const Color kInk = Color::hex(0x2B3A55);
const Color kPanel = Color::hex(0x2B3A55, 0.85f);
const Color kGo = Color::hex(0x6BD66B);
const Color kShop = Color::hex(0xFFC845);
const Color kPink = Color::hex(0xFF8FA3);
const Color kCard = Color::hex(0xF4F8FF);

// Escape (or a pad's Start) toggles the pause panel during a race.
struct PauseKey : Component {
  void Update() override {
    GamePlayManager* gm = GamePlayManager::instance.get();
    if (!gm || !Input::pausePressed() || !gm->raceStarted || gm->levelCompleted) return;
    if (GamePlayManager::isPaused()) gm->Resume();
    else gm->pause();
  }
};

GameObject* winBall(const std::string& name) {
  GameObject* g = GameObject::create(name);
  auto* f = g->AddComponent<SplineFollower>();
  f->follow = false;
  f->followSpeed = 4.0f;
  f->applyRotation = false;
  GameObject* roll = GameObject::create("Roll", g->transform());
  auto* mr = roll->AddComponent<MeshRenderer>();
  mr->shape = PrimitiveShape::Sphere;
  mr->material.color = Color::hex(0xFDFEFF);
  mr->castShadow = true;
  // The roll touches the gorilla and the end-path walls.
  roll->tag = "SnowBall";
  auto* c = roll->AddComponent<SphereCollider>();
  c->radius = 0.5f;
  c->isTrigger = true;
  roll->AddComponent<Rigidbody>()->isKinematic = true;
  g->SetActive(false);
  return g;
}

// A menu button: it clicks, then runs its step.
Button* menuButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
                   const std::string& label, Color color, std::function<void()> step) {
  return UiBuilder::button(parent, name, anchor, size, offset, label, color, [step = std::move(step)] {
    panel_kit::clickSound();
    if (step) step();
  });
}

// The attention mark in a button's top corner (`side` 1 right, -1 left).
GameObject* attentionMark(Button* b, Vector2 size, float side = 1.0f) {
  GameObject* m = UiBuilder::rect(b->gameObject(), "Mark", {0.5f, 0.5f}, {60, 60}, {side * (size.x * 0.5f - 12), size.y * 0.5f - 12});
  UiBuilder::image(m, "Dot", {0.5f, 0.5f}, {60, 60}, {}, panel_kit::kRed, 0, "circle")->raycastTarget = false;
  Text* t = UiBuilder::text(m, "Bang", {0.5f, 0.5f}, {60, 60}, {0, 2}, "!", 44);
  t->raycastTarget = false;
  m->SetActive(false);
  return m;
}

// A label that shrinks to fit its button rather than spill over its edges.
void fitLabel(Button* b) {
  if (Text* t = b->gameObject()->GetComponentInChildren<Text>()) {
    t->bestFit = true;
    t->minFontSize = 28;
    if (RectTransform* r = RectTransform::of(t->gameObject())) r->sizeDelta = {-24, -16};
  }
}

struct MenuMarks {
  GameObject *skins = nullptr, *store = nullptr;
  GameObject* adBadge = nullptr;  // on the bigger-ball button
  GameObject* later = nullptr;    // what opens once the tutorial is won
};

// The gameplay banner takes the bottom 170 units of the screen while the menu is up, so the
// menu's bottom row stands clear above it and the start buttons above that.
constexpr float kBottomRowY = 270, kPlayRowY = 470;

MenuMarks buildMenu(GameObject* canvas, GamePlayManager* gm) {
  Ref<GamePlayManager> owner(gm);
  MenuMarks marks;
  GameObject* menu = UiBuilder::fill(canvas, "MenuPanel");
  gm->menuPanel = menu;
  UiBuilder::image(menu, "CaptionBar", {0.5f, 1.0f}, {640, 150}, {0, -330}, kPanel, 75);
  gm->levelText = UiBuilder::text(menu, "LevelText", {0.5f, 1.0f}, {600, 130}, {0, -330}, "LEVEL 1", 84);
  gm->startButton = UiBuilder::button(menu, "StartButton", {0.5f, 0.0f}, {470, 190}, {-140, kPlayRowY}, "PLAY", kGo);
  // The bigger-ball start: 0.2 more snow, then the race; behind a video once the tutorial is won.
  const Vector2 bigSize{300, 190};
  Button* big = menuButton(menu, "BiggerBallButton", {0.5f, 0.0f}, bigSize, {265, kPlayRowY}, "BIG BALL", kShop, [owner] {
    if (owner && owner->powerUps) owner->powerUps->startRewarded();
  });
  fitLabel(big);
  GameObject* badge = UiBuilder::rect(big->gameObject(), "AdBadge", {0.5f, 0.5f}, {90, 66}, {bigSize.x * 0.5f - 20, bigSize.y * 0.5f - 6});
  UiBuilder::image(badge, "Back", {0.5f, 0.5f}, {90, 66}, {}, panel_kit::kRed, 18)->raycastTarget = false;
  UiBuilder::image(badge, "Icon", {0.5f, 0.5f}, {54, 40}, {}, Color::white(), 0, "video")->raycastTarget = false;
  marks.adBadge = badge;

  // What opens once the tutorial is won: the shop, the skins, the other modes.
  GameObject* later = UiBuilder::fill(menu, "TutorialObjects");
  marks.later = later;
  const Vector2 small{210, 150};
  Button* shop = menuButton(later, "ShopButton", {0.0f, 0.0f}, small, {140, kBottomRowY}, "SHOP", kShop, [owner] {
    if (owner) owner->openShop();
  });
  gm->shopButtonMenu = shop->gameObject();
  marks.store = attentionMark(shop, small);
  fitLabel(shop);
  Button* skins = menuButton(later, "SkinsButton", {0.0f, 0.0f}, small, {370, kBottomRowY}, "SKINS", kPink, [owner] {
    if (owner) owner->openShop();
  });
  marks.skins = attentionMark(skins, small);
  fitLabel(skins);
  Button* modes = menuButton(later, "ModeButton", {1.0f, 0.5f}, small, {-130, 120}, "BOSS", Color::hex(0x9B5CF0), [owner] {
    if (owner && owner->ModeSelectionPanel) owner->ModeSelectionPanel->SetActive(true);
  });
  fitLabel(modes);

  Button* music = menuButton(menu, "MusicButton", {1.0f, 0.0f}, {220, 130}, {-380, kBottomRowY}, "MUSIC", Color::white(), [owner] {
    if (owner) owner->Music_ON();
  });
  Button* vib = menuButton(menu, "VibButton", {1.0f, 0.0f}, {220, 130}, {-140, kBottomRowY}, "BUZZ", Color::white(), [owner] {
    if (owner) owner->Vib_ON();
  });
  gm->musicImage = music->gameObject()->GetComponent<Image>();
  gm->vibImage = vib->gameObject()->GetComponent<Image>();
  gm->OnSprite_music = gm->OnSprite_vib = Color::hex(0x8FD3FF);
  gm->OffSprite_music = gm->OffSprite_vib = Color::hex(0x9AA3B5);
  if (gm->musicImage) gm->musicImage->color = gm->OnSprite_music;
  if (gm->vibImage) gm->vibImage->color = gm->OnSprite_vib;
  buildCrossPromo(menu);
  return marks;
}

void buildPause(GameObject* canvas, GameObject* over, GamePlayManager* gm) {
  Button* pauseButton = menuButton(canvas, "PauseButton", {1.0f, 1.0f}, {130, 130}, {-100, -90}, "II", kPink,
                                   [gm = Ref<GamePlayManager>(gm)] {
                                     if (gm) gm->pause();
                                   });
  RectTransform::of(pauseButton->gameObject())->keepsTagsOut = true;
  GameObject* panel = UiBuilder::fill(over, "PausePanel");
  UiBuilder::cover(panel, "Shade", panel_kit::kShade);
  UiBuilder::image(panel, "Card", {0.5f, 0.5f}, {700, 620}, {}, kCard, 48);
  Text* title = UiBuilder::text(panel, "Title", {0.5f, 0.5f}, {600, 120}, {0, 190}, "PAUSED", 80);
  title->color = kInk;
  menuButton(panel, "ResumeButton", {0.5f, 0.5f}, {440, 140}, {0, -10}, "RESUME", kGo,
                    [gm = Ref<GamePlayManager>(gm)] {
                      if (gm) gm->Resume();
                    });
  menuButton(panel, "HomeButton", {0.5f, 0.5f}, {440, 130}, {0, -180}, "HOME", Color::hex(0x59B7FF),
                    [gm = Ref<GamePlayManager>(gm)] {
                      if (!gm) return;
                      if (gm->race) gm->race->releaseHolds();
                      gm->Home();
                    });
  panel->SetActive(false);
  gm->pausePanel = panel;
}

}  // namespace

void buildGamePlay(Scene&) {
  Engine& engine = Engine::current();
  RenderWorld::current().settings = RenderSettings{};
  engine.beginDeferAwake();

  AudioSetup::createSoundManager(nullptr, {"raceMusic"});
  // The hub's coin changes show on the race's counter; its level skip goes on to the next level.
  if (GameManager* hub = HubPanels::build()) {
    hub->onCoinsChanged = [] {
      if (ui::instance) ui::instance->UpdateEarning();
    };
    hub->onLevelSkipped = [] {
      if (ui::instance) ui::instance->nextlevel();
    };
  }

  GameObject* managerObj = GameObject::create("GamePlayManager");
  auto* gm = managerObj->AddComponent<GamePlayManager>();
  managerObj->AddComponent<PauseKey>();

  GameObject* canvas = UiBuilder::canvas("GamePlayCanvas", 10);
  Joystick* stick = UiBuilder::joystick(canvas);
  stick->gameObject()->SetActive(false);
  gm->joystick = stick;
  const MenuMarks marks = buildMenu(canvas, gm);
  // The offers and the mode choice draw above the menu and the race's counters. The offers wake
  // before the Hurdles list: the race that announces the Hurdles mode has no offers.
  GameObject* offers = UiBuilder::canvas("OffersCanvas", 30);
  buildPowerUps(offers, gm)->adimageScaleButton = marks.adBadge;
  buildModeSelection(offers, gm);
  buildShopPanel(canvas, gm);
  // The colour picked in the shop holds for the rest of the run (the player material outlives
  // the scene).
  if (ColorSelection::playerMaterial) gm->normalBall = *ColorSelection::playerMaterial;
  // The pause panel dims the race's counters too; the pause button stays under the shade.
  buildPause(canvas, UiBuilder::canvas("PauseCanvas", 25), gm);
  // Settings open from the menu and from the pause panel, over both.
  GameObject* settings = buildSettingsPanel(offers);
  buildSettingsButton(gm->menuPanel.get(), settings);
  buildSettingsButton(gm->pausePanel.get(), settings);
  // The Hurdles list draws over the menu and its pause button; its mode button sits on the menu.
  GameObject* hurdles = buildHurdlesButton(gm->menuPanel.get(), buildHurdlesPanel(canvas));
  GameObject* hurdleMark = hurdles ? attentionMark(hurdles->GetComponent<Button>(), {200, 170}, -1.0f) : nullptr;
  // The opening fade covers the race's counters as well, under the offers that open with it.
  GameObject* fade = UiBuilder::fill(UiBuilder::canvas("FadeCanvas", 26), "Fade");
  gm->fadeImage = UiBuilder::cover(fade, "FadeImage", Color::hex(0xDCEEF8));

  GameObject* rig = GameObject::create("CameraRig");
  RaceHud hud = buildRaceHud(nullptr, rig->AddComponent<cameramovement>());
  buildGameplayAdTimer();
  buildLevelPicker(canvas, marks.later);
  gm->tutorialDonePanel = hud.tutorialDone;
  gm->bossTitle = hud.bossTitle;
  if (QuarnManager* clock = hud.countdown.get()) {
    clock->skinsMark = marks.skins;
    clock->storeMark = marks.store;
    clock->hurdleMark = hurdleMark;
    clock->tutorialObjects = GameObject::Find("TutorialObjects");
  }


  GameObject* roster = GameObject::create("PlayerParent");
  gm->playerParent = roster->transform();
  for (int i = 0; i < 7; ++i) {
    GameObject* p = buildPlayerCharacter(i, roster->transform(), stick);
    p->AddComponent<ObstacleCollider>();
    attachEmoji(p);
  }

  GameObject* bots = GameObject::create("Bots");
  for (int i = 0; i < 3; ++i) {
    gm->ai.push_back(buildBot(i, bots->transform()));
    gm->ai.back()->SetActive(false);
    gm->ai.back()->AddComponent<ObstacleCollider>();
    attachEmoji(gm->ai.back().get());
  }
  GameObject* animals = GameObject::create("Animals");
  for (int i = 0; i < 3; ++i) {
    GameObject* a = buildAnimal(i, animals->transform());
    a->SetActive(false);
    gm->animals.push_back(a);
  }

  gm->playerBallAnim = winBall("PlayerBallAnim")->GetComponent<SplineFollower>();
  gm->playerBallAnimD = winBall("PlayerBallAnimD")->GetComponent<SplineFollower>();

  GameObject* vcam = GameObject::create("PlayerVCam");
  auto* pc = vcam->AddComponent<FollowCamera>();
  pc->followOffset = {0, 8.5f, -8.0f};
  pc->damping = 0.12f;
  pc->fieldOfView = 62.0f;
  gm->playerVCam = pc;
  GameObject* bcam = GameObject::create("BallVCam");
  auto* bc = bcam->AddComponent<FollowCamera>();
  bc->priority = 20;
  bc->follow = gm->playerBallAnim->transform();
  bc->lookAt = gm->playerBallAnim->transform();
  bc->followOffset = {4.5f, 4.0f, -5.0f};
  bc->damping = 0.2f;
  bcam->SetActive(false);
  gm->ballVCam = bc;
  buildAnimalHealthBar(pc);

  gm->levelobj = GameObject::create("LevelObjects");
  gm->levelobj->SetActive(false);
  engine.endDeferAwake();
}

}  // namespace flurry::scenes
