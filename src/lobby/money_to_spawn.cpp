/*
 * Fills a pool with hidden pieces, then shows one on each usable spot and counts them in laidOut.
 * A request reuses a hidden piece first and makes a new one only if none is free and the limit
 * allows it.
 */
#include "lobby/money_to_spawn.h"

#include <algorithm>

#include "platform/object.h"

namespace flurry {

void MoneyToSpawn::Start() {
  if (objectToPool)
    for (int i = 0; i < poolSize; ++i) {
      GameObject* g = Instantiate(objectToPool.get(), transform());
      g->SetActive(false);
      pooledObjects.push_back(g);
    }
  SpawnObjectsAtSpecificPositions();
}

void MoneyToSpawn::SpawnObjectsAtSpecificPositions() {
  // The smaller number decides: a pool of 10 and 6 spots give 6 pieces.
  const int n = std::min(poolSize, int(spawnPositions.size()));
  for (int i = 0; i < n; ++i)
    if (Transform* spot = spawnPositions[size_t(i)].get(); spot && GetPooledObject(spot->position(), spot->rotation())) ++laidOut;
}

GameObject* MoneyToSpawn::GetPooledObject(Vector3 position, Quaternion rotation) {
  // Being inactive is the only mark of a free piece, so hiding one offers it for reuse.
  for (const Ref<GameObject>& g : pooledObjects)
    if (g && !g->activeInHierarchy()) {
      g->transform()->setPosition(position);
      g->SetActive(true);
      return g.get();
    }
  if (poolSize != 0 && int(pooledObjects.size()) >= poolSize) return nullptr;
  if (!objectToPool) return nullptr;
  GameObject* g = Instantiate(objectToPool.get(), position, Quaternion::identity(), transform());
  g->transform()->setPosition(position);
  g->transform()->setRotation(rotation);
  g->SetActive(true);
  pooledObjects.push_back(g);
  return g;
}

}  // namespace flurry
