#pragma once
// The boarded door before a Gold Rush path. Boarded (saved "objectPoint" + path 0), its two
// boards block the way; its buy point's unlock breaks them, saves the door open, and swings the
// leaves whenever the runner comes through. In a monster run every door is open and nothing is
// saved.
#include "goldrush/objects_unlock.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace flurry {

class GoldPathmanager;

class GoldDoorBehaviour final : public ObjectsUnlock {
 public:
  /// Its srNo keys the door's saved state.
  Ref<GoldPathmanager> pathmanager;
  /// Trigger at the doorway; on only once the door is open.
  Ref<BoxCollider> mainCollider;
  /// Where the boards burst (a puff of splinters).
  Ref<Transform> destroy;
  /// The two boards; each carries the collider that blocks the way.
  Ref<GameObject> wood1, wood2;
  /// The two leaves, swung open when played.
  Ref<Transform> door1, door2;
  /// The boards are broken (this visit or a saved one).
  bool isOpen = false;

  /// Restores the saved (or monster-run) state.
  void Awake() override;
  /// Swings the leaves when the runner comes through.
  void OnTriggerEnter(Collider* other) override;
  /// Saves the door open and breaks the boards.
  void onUnlock() override;

 private:
  Routine breakBoards();
  void breakBoard(GameObject* board, float side);
  void swingLeaves();
  void setOpen();
};

}  // namespace flurry
