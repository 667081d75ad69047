#pragma once
// One shop of the lobby: its drop points in order. Every paid one and the first unpaid one are
// shown; only that first unpaid one takes money.
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class DropMoneyScript;

class PlayerShopHandler final : public Component {
 public:
  /// The first shop handler created.
  static inline Ref<PlayerShopHandler> instance;
  /// Not used.
  int currentDropObjectIndex = 0;
  /// The drop points in order; each one's first child is its pay zone.
  std::vector<Ref<GameObject>> shops;
  /// Drop points in the shops before this one: the global index offset of its drop points.
  int temp = 0;
  /// The active shop ("Shops").
  int currentShop = 0;

  void Awake() override;
  /// Works out the offset and opens the first unpaid drop point.
  void OnEnable() override;

  /// Shows drop point `index` and switches its pay zone on; false when there is none.
  bool openDropPoint(int index);
  /// The drop point that takes money now, or null.
  DropMoneyScript* openDropPoint() const;
};

}  // namespace flurry
