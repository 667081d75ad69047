/*
 * Builds the yard's interface in code and connects it to the player, the coin store and the pause
 * hold. The coin text is written by one callback, run once at build time and then handed to the
 * hub for later changes. The pause button, the resume button and the pause key each change the
 * panel and Hold::Pause together, so whether the panel is open tells whether this screen paused
 * the game. Movement is separate: a component on the player reads the joystick each frame.
 */
#include "scenes/yard_showcase.h"

#include <cmath>

#include "flow/game_manager.h"
#include "flow/hub_panels.h"
#include "platform/button.h"
#include "platform/character_visual.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/object.h"
#include "platform/text.h"
#include "platform/toast.h"
#include "platform/ui_builder.h"
#include "state/my_player_prefs.h"

namespace flurry {

void YardSteer::Update() {
  // Recomputed before the early return, so the flag drops to false in the first frame the stick is
  // standing or gone.
  steering = joystick && !joystick->standing();
  if (!steering) return;
  float h = joystick->Horizontal(), v = joystick->Vertical();
  Vector3 dir{h, 0, v};
  // The direction is not normalized here, so a partly pushed stick walks slower: vertical 0.5 at
  // speed 6 with a deltaTime of 0.02 moves 0.06 along z.
  Vector3 p = transform()->localPosition + dir * (speed * Time::deltaTime);
  // Sideways movement is limited on both sides, while z has only a lower limit of 0, so walking
  // forward has no end here.
  p.x = Mathf::Clamp(p.x, -halfWidth, halfWidth);
  p.z = std::max(p.z, 0.0f);
  transform()->localPosition = p;
  transform()->localRotation = Quaternion::LookRotation(dir.normalized());
  if (auto* cv = gameObject()->GetComponent<CharacterVisual>()) cv->setPose(CharacterPose::Walk);
}

void YardPauseKey::Update() {
  // Calling an empty std::function throws, so the key does nothing until a toggle is assigned.
  if (Input::pausePressed() && toggle) toggle();
}

void addYardShowcase(GameObject* player) {
  GameObject* canvas = UiBuilder::canvas("YardCanvas", 10);
  Joystick* stick = UiBuilder::joystick(canvas);

  const Color panel = Color::hex(0x2B3A55, 0.85f);
  UiBuilder::image(canvas, "CoinBar", {0.5f, 1.0f}, {360, 110}, {0, -90}, panel, 55);
  UiBuilder::image(canvas, "CoinIcon", {0.5f, 1.0f}, {80, 80}, {-110, -90}, Color::white(), 0, "coin");
  Text* coins = UiBuilder::text(canvas, "CoinText", {0.5f, 1.0f}, {220, 90}, {40, -90}, "", 56);
  // The hub keeps this callback, so it holds a Ref and checks it instead of relying on the text
  // outliving the hub.
  auto showCoins = [coins = Ref<Text>(coins)] {
    if (coins) coins->text = "$ " + std::to_string(MyPlayerPrefs::getCoins());
  };
  showCoins();

  // The hub's panels: the free-coins offer pays through a rewarded video of the ad service.
  GameManager* hub = HubPanels::build();
  hub->onCoinsChanged = showCoins;
  UiBuilder::button(canvas, "ShowFreeCoinsButton", {0.0f, 1.0f}, {130, 130}, {100, -90}, "+", Color::hex(0xFFC845),
                    [] {
                      // The instance is looked up at the click, so the button holds no pointer to
                      // the hub and does nothing once there is none.
                      if (GameManager::instance) GameManager::instance->showAdPanel();
                    });

  UiBuilder::button(canvas, "ToastButton", {0.5f, 0.0f}, {420, 130}, {0, 330}, "Say hi", Color::hex(0x59B7FF),
                    [] { Toast::show("Let it snow!"); });

  // Pause: the panel freezes the yard (time scale 0) until Resume.
  GameObject* pausePanel = UiBuilder::fill(canvas, "PausePanel");
  UiBuilder::cover(pausePanel, "Shade", Color(0, 0, 0, 0.45f));
  UiBuilder::image(pausePanel, "Card", {0.5f, 0.5f}, {700, 520}, {}, Color::hex(0xF4F8FF), 48);
  Text* title = UiBuilder::text(pausePanel, "Title", {0.5f, 0.5f}, {600, 120}, {0, 140}, "PAUSED", 80);
  title->color = Color::hex(0x2B3A55);
  UiBuilder::button(pausePanel, "ResumeButton", {0.5f, 0.5f}, {440, 140}, {0, -90}, "RESUME", Color::hex(0x6BD66B),
                    [pausePanel] {
                      pausePanel->SetActive(false);
                      if (Time::isHeld(Hold::Pause)) Time::release(Hold::Pause);
                    });
  // Hidden only after its children are built; the first press of the pause key then finds it
  // inactive and opens it.
  pausePanel->SetActive(false);
  UiBuilder::button(canvas, "PauseButton", {1.0f, 1.0f}, {130, 130}, {-100, -90}, "II", Color::hex(0xFF8FA3),
                    [pausePanel] {
                      pausePanel->SetActive(true);
                      Time::hold(Hold::Pause);
                    });
  // The canvas lives through a freeze (its components still update at time scale 0).
  canvas->AddComponent<YardPauseKey>()->toggle = [panel = Ref<GameObject>(pausePanel)] {
    if (!panel) return;
    // The new state comes from the panel itself, not from a separate flag, so the key also closes
    // a pause that the button opened.
    bool open = !panel->activeSelf();
    panel->SetActive(open);
    if (open) Time::hold(Hold::Pause);
    else if (Time::isHeld(Hold::Pause)) Time::release(Hold::Pause);
  };

  if (player) {
    auto* steer = player->AddComponent<YardSteer>();
    steer->joystick = stick;
  }
}

}  // namespace flurry
