#pragma once
// Lays the last race's reward out on the lobby floor as money pieces from a pool.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/transform.h"

namespace flurry {

class MoneyToSpawn final : public Component {
 public:
  /// The pooled piece (a template, kept inactive).
  Ref<GameObject> objectToPool;
  /// Pieces in the pool; the lobby manager sets it before the first frame. 0: no limit.
  int poolSize = 10;
  /// Spots pieces are laid out on, in order.
  std::vector<Ref<Transform>> spawnPositions;
  /// The pool.
  std::vector<Ref<GameObject>> pooledObjects;
  /// Pieces laid out on the first frame.
  int laidOut = 0;
  /// Not used by the placer.
  Ref<Transform> cashParticleParent;
  /// Not used by the placer.
  Ref<GameObject> iconPrefab;

  /// Fills the pool and lays the pieces out.
  void Start() override;
  /// One piece on each of the first min(poolSize, spots) spots.
  void SpawnObjectsAtSpecificPositions();
  /// A piece from the pool moved to `position` and shown, or a new one while the pool is not
  /// full; null when it is full and every piece is out.
  GameObject* GetPooledObject(Vector3 position, Quaternion rotation);
};

}  // namespace flurry
