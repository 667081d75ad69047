/*
 * Shows the model of the selected character and keeps it posed. Awake() picks the model and passes
 * its arrow and money holder to the money stack, which depends on them. Update() then feeds the
 * walker's state to the animator and copies the resulting pose onto the model, so the animator
 * decides and the model only displays.
 */
#include "lobby/character_selection.h"

#include <algorithm>

#include "lobby/directional_arrow.h"
#include "lobby/money_stack_handler.h"
#include "platform/animator_controller.h"
#include "platform/object.h"
#include "state/my_player_prefs.h"

namespace flurry {

std::shared_ptr<const AnimatorController> CharacterSelection::lobbyController() {
  static const std::shared_ptr<const AnimatorController> c = [] {
    auto a = std::make_shared<AnimatorController>();
    a->name = "LobbyPlayer";
    a->states = {{"Idle", Pose::kStand}, {"Walk", Pose::kWalk}, {"CarryIdle", Pose::kStand}, {"CarryWalk", Pose::kWalk}};
    a->defaultState = "Idle";
    a->intParameters = {{"State", 0}, {MoneyStackHandler::kHoldingMoney, 0}};
    using K = AnimatorCondition::Kind;
    // Each transition tests both integers, and the four pairs of 0 and 1 appear once each, so one
    // state fits any pair: walking 1 with holding 1 leads to CarryWalk.
    auto to = [](const char* state, int walking, int holding) {
      return AnimatorTransition{"", state, {{K::IntEquals, "State", walking}, {K::IntEquals, MoneyStackHandler::kHoldingMoney, holding}}};
    };
    a->transitions = {to("Idle", 0, 0), to("Walk", 1, 0), to("CarryIdle", 0, 1), to("CarryWalk", 1, 1)};
    return a;
  }();
  return c;
}

void CharacterSelection::Awake() {
  if (players.empty()) return;
  // Caps a saved index beyond the list: 7 with five models selects model 4.
  const int selected = std::min(MyPlayerPrefs::getSelectedPlayer(), int(players.size()) - 1);
  GameObject* model = players[size_t(selected)].get();
  for (const Ref<GameObject>& p : players)
    if (p) p->SetActive(false);
  if (!model) return;
  model->SetActive(true);
  Transform* t = model->transform();
  // The holder is found by position, so a child added after it would be taken instead.
  if (t->childCount() > 0) moneyHandler = t->child(t->childCount() - 1);
  directionalArrow = model->GetComponentInChildren<DirectionalArrow>(true);
  if (MoneyStackHandler* stack = moneyStackHandler.get()) {
    stack->directionalArrow = directionalArrow;
    stack->MoneyHolder = moneyHandler;
  }
  avatar_ = model->GetComponent<CharacterVisual>();
}

void CharacterSelection::Update() {
  Animator* a = animator.get();
  if (!a) return;
  a->SetInteger("State", walker && walker->moving() ? 1 : 0);
  if (CharacterVisual* v = avatar_.get()) {
    v->setPose(CharacterVisual::poseFromName(a->poseName()));
    // 4.5 is the speed at which the animation plays at its normal rate. At 2.25 the ratio of 0.5
    // is raised to 0.6, so slow steps do not drag.
    v->animationSpeed = walker ? std::max(0.6f, walker->planarSpeed() / 4.5f) : 1.0f;
  }
}

}  // namespace flurry
