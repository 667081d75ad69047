/*
 * Registers scenes that show the race HUD without a race. Each one builds the test yard, puts tags
 * on its racers, makes the HUD and leaves a driver component with the chosen panel. When the
 * driver starts, it opens that panel and the timer frame, then plays the racers' reactions after a
 * delay.
 */
#include "scenes/race_hud_preview.h"

#include <vector>

#include "platform/billboard.h"
#include "platform/routine.h"
#include "race/emoji_controller.h"
#include "scenes/race_hud.h"
#include "scenes/test_yard.h"

namespace flurry {

namespace {

// Racers are looked up after the wait, so no pointer is held across it. The counter moves on only
// for a racer with a tag; with all four present the reactions are win, hit, cheer, win.
Routine popFaces(float delay) {
  co_await realtime(delay);
  int i = 0;
  for (const char* racer : {"Player", "Bot1", "Bot2", "Bot3"}) {
    GameObject* g = GameObject::Find(racer);
    EmojiController* e = g ? g->GetComponentInChildren<EmojiController>() : nullptr;
    if (!e) continue;
    if (i % 3 == 0) e->win();
    else if (i % 3 == 1) e->hit();
    else e->cheer();
    // The yard's racers are no players, so the meter is shown here by hand on the first.
    if (e->ballScale && i == 0) {
      e->ballScale->fillAmount = 0.65f;
      if (Transform* meter = e->ballScale->transform()->parent()) meter->gameObject()->SetActive(true);
      if (e->name) e->name->text = "PLAYER";
    }
    ++i;
  }
}

void buildPreview(Scene& scene, const std::string& which) {
  TestYardSetup setup;
  // The yard's own HUD is turned off because this scene builds one below.
  setup.hud = false;
  buildTestYard(scene, setup);
  for (const char* racer : {"Player", "Bot1", "Bot2", "Bot3"}) {
    GameObject* g = GameObject::Find(racer);
    if (!g) continue;
    if (auto* b = g->GetComponent<Billboard>()) b->visible = false;
    attachEmoji(g);
  }
  RaceHud hud = buildRaceHud(nullptr, nullptr);
  auto* driver = hud.root->AddComponent<RaceHudPreview>();
  driver->timerFrame = hud.timerFrame;
  // An empty name matches nothing, so the plain "HudPreview" scene opens no panel.
  if (which == "Won") driver->panel = hud.won;
  else if (which == "Lost") driver->panel = hud.gamelost;
  else if (which == "BossLost") driver->panel = hud.gamelostdefeat;
  else if (which == "BossWon") driver->panel = hud.wondefeat;
  else if (which == "Tutorial") driver->panel = hud.tutorialDone;
  else if (which == "TimeOut") driver->panel = hud.timeOutPanel;
}

// The constructor of the one global object registers seven scenes during static initialisation, so
// linking this code in is enough.
struct RegisterPreviews {
  RegisterPreviews() {
    SceneManager::registerScene("HudPreview", [](Scene& s) { buildPreview(s, ""); });
    for (const char* which : {"Won", "Lost", "BossLost", "BossWon", "Tutorial", "TimeOut"})
      SceneManager::registerScene(std::string("HudPreview ") + which, [w = std::string(which)](Scene& s) { buildPreview(s, w); });
  }
} gRegisterPreviews;

}  // namespace

void RaceHudPreview::Start() {
  if (panel) panel->SetActive(true);
  if (timerFrame) timerFrame->SetActive(true);
  startRoutine(popFaces(delay));
}

}  // namespace flurry
