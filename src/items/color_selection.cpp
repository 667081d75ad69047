/*
 * Builds the colour grid and applies a picked colour to the shop preview, the current race and
 * later levels. The pick sits in statics, so applyColor works with no grid present, and a new
 * grid's Start can paint its preview from an earlier pick. The buttons appear after a delay; an
 * Initialize call before that finds an empty list and does nothing.
 */
#include "items/color_selection.h"

#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "items/color_profile.h"
#include "platform/mesh_renderer.h"
#include "race/player_controller.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
std::shared_ptr<const ColorProfile> colours() {
  return GameManager::instance && GameManager::instance->colorProfile ? GameManager::instance->colorProfile : ColorProfile::shipped();
}
}  // namespace

void ColorSelection::Awake() { instance = this; }

void ColorSelection::OnDestroy() {
  // A newer grid may already have registered itself, and clearing without this check would drop
  // it.
  if (instance.get() == this) instance = nullptr;
}

void ColorSelection::Start() {
  if (MeshRenderer* ball = previewBall.get(); ball && playerMaterial) ball->material.color = *playerMaterial;
  // White is everyone's from the first start.
  MyPlayerPrefs::setOwnColor(0, 1);
  // Started after colour 0 is stored as owned, since the build reads ownership to decide whether a
  // button is locked.
  startRoutine(build());
}

Routine ColorSelection::build() {
  co_await seconds(0.5f);
  if (!buttonTemplate || !buttonsContainer) co_return;
  const int n = int(colours()->colorData.size());
  for (int val = 0; val < n; ++val) {
    GameObject* g = Instantiate(buttonTemplate.get(), buttonsContainer.get());
    g->name = "ColorButton" + std::to_string(val);
    g->SetActive(true);
    ColorButton* b = g->GetComponent<ColorButton>();
    // Added even when null, so that a button's place in the list stays equal to its colour index
    // for Initialize.
    buttons.push_back(b);
    if (b) b->init(MyPlayerPrefs::getOwnColor(val) != 1, val);
  }
}

void ColorSelection::Initialize() {
  for (int i = 0; i < int(buttons.size()); ++i)
    if (ColorButton* b = buttons[size_t(i)].get()) b->init(MyPlayerPrefs::getOwnColor(i) != 1, i);
}

void ColorSelection::applyColor(int val) {
  std::shared_ptr<const ColorProfile> list = colours();
  // An index outside the list leaves the previous pick and its paint unchanged.
  if (val < 0 || val >= int(list->colorData.size())) return;
  currentColor = val;
  playerMaterial = list->colorData[size_t(val)].color;
  if (ColorSelection* grid = instance.get())
    if (MeshRenderer* ball = grid->previewBall.get()) ball->material.color = *playerMaterial;
  // The race scene paints its roster's balls from normalBall as each level opens.
  if (GamePlayManager* gm = GamePlayManager::instance.get()) {
    // normalBall covers levels opened later; the loop below repaints the balls that already exist.
    gm->normalBall = *playerMaterial;
    for (const Ref<PLayerController>& pc : gm->playerController)
      if (pc && pc->ballScaler)
        if (auto* mr = pc->ballScaler->gameObject()->GetComponentInChildren<MeshRenderer>()) mr->material.color = *playerMaterial;
  }
}

}  // namespace flurry
