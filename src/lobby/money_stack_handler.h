#pragma once
// The lobby player's money: "Money" pieces it walks into are stacked on its back, "MoneyConsumable"
// pieces turn into 100 coins at once. Each payment at a drop point takes the top piece away.
#include <vector>

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/transform.h"

namespace flurry {

class DirectionalArrow;

class MoneyStackHandler final : public Component {
 public:
  /// Tag of a piece that is carried on the stack.
  static constexpr const char* kMoneyTag = "Money";
  /// Tag of a piece that turns into coins on touch.
  static constexpr const char* kConsumableTag = "MoneyConsumable";
  /// Coins a "MoneyConsumable" piece is worth.
  static constexpr int kConsumableCoins = 100;
  /// The animator's parameter: 1 while anything is carried (an int: the animator has no bools).
  static constexpr const char* kHoldingMoney = "HoldingMoney";

  /// The stack's base; carried pieces become its children.
  Ref<Transform> MoneyHolder;
  /// Step between stacked pieces, world units.
  Vector3 stackOffset{0, 0.07f, 0};
  /// Carried pieces, bottom first.
  std::vector<Ref<GameObject>> moneyStack;
  /// The top piece; MoneyHolder while the stack is empty.
  Ref<Transform> currentMoneyObj;
  /// The arrow that points at the open drop point.
  Ref<DirectionalArrow> directionalArrow;
  /// Effect made at every pick-up (a template, kept inactive).
  Ref<GameObject> cashInParticles;
  /// Parent of the effects made here and at the drop points.
  Ref<Transform> parentObject;
  /// The player's animator, taken from its own object on the first frame.
  Ref<Animator> animator;
  /// "MoneyConsumable" pieces turned into coins in this visit.
  int consumablesPicked = 0;

  void Start() override;
  /// "HoldingMoney" follows whether the stack holds anything.
  void Update() override;
  void OnTriggerEnter(Collider* other) override;

  /// Lays piece i at MoneyHolder's position + stackOffset × i.
  void UpdateStackedCubePositions();
  /// A payment's piece: the top piece leaves the stack for good (unparented, hidden) and the
  /// stack is laid out again. False when the stack is empty.
  bool takeTopPiece();
  /// Makes a copy of `effect` (a template) under parentObject, shown.
  void spawnEffect(const GameObject* effect) const;

 private:
  void pickUp(GameObject* piece);
  void consume(GameObject* piece);
};

}  // namespace flurry
