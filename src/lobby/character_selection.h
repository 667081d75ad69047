#pragma once
// The lobby player's look: the selected character's model is shown, and its money holder and
// arrow are handed to the money stack. It also poses the model as the player walks.
#include <memory>
#include <vector>

#include "platform/animator.h"
#include "platform/character_visual.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/walker.h"

namespace flurry {

class AnimatorController;
class DirectionalArrow;
class MoneyStackHandler;

class CharacterSelection final : public Component {
 public:
  /// One model per character of the catalogue; each has a DirectionalArrow among its children
  /// and the money holder as its last child.
  std::vector<Ref<GameObject>> players;
  /// The selected model's money holder.
  Ref<Transform> moneyHandler;
  /// The selected model's arrow.
  Ref<DirectionalArrow> directionalArrow;
  /// The player's money carrier.
  Ref<MoneyStackHandler> moneyStackHandler;
  /// The lobby player's animator.
  Ref<Animator> animator;
  /// The lobby player's controller, whose walking the animator follows.
  Ref<Walker> walker;

  /// Shows the selected model and wires its holder and arrow.
  void Awake() override;
  /// "State" follows the walking; the model takes the animator's pose.
  void Update() override;

  /// The lobby player's state machine: "Idle" / "Walk" by int "State", and the same two while
  /// carrying ("CarryIdle" / "CarryWalk") by int "HoldingMoney".
  static std::shared_ptr<const AnimatorController> lobbyController();

 private:
  Ref<CharacterVisual> avatar_;
};

}  // namespace flurry
