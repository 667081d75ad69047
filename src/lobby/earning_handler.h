#pragma once
// A shop counter: each customer that reaches it leaves one "MoneyConsumable" piece on a free
// money spot, at most one arrival served every 5 s.
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/transform.h"

namespace flurry {

class EarningHandler final : public Component {
 public:
  /// Tag of a customer.
  static constexpr const char* kCustomerTag = "NPC";
  /// Seconds after a served arrival during which arrivals leave nothing.
  static constexpr float kServeSeconds = 5.0f;

  /// The piece a customer leaves (a template, kept inactive).
  Ref<GameObject> moneyPrefab;
  /// The counter's money spots; a spot with no children is free.
  std::vector<Ref<Transform>> spawnPositions;
  /// The spot the search starts at.
  int temp = 0;
  /// One piece is still to be placed.
  bool spawn = false;
  /// An arrival was served less than 5 s ago.
  bool spawned = false;

  void OnTriggerEnter(Collider* other) override;
  /// Places one piece on the first free spot from `from` on, looking at each spot once; with
  /// none free, nothing.
  void SpawnObjectsAtSpecificPositions(int from);
};

}  // namespace flurry
