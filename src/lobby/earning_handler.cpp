/*
 * Turns a customer's arrival into one money piece. The trigger arms spawn, the search fills the
 * first free spot and disarms it, and a timer clears spawned so that a later arrival counts again.
 */
#include "lobby/earning_handler.h"

#include "platform/object.h"
#include "platform/physics.h"

namespace flurry {

void EarningHandler::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()->CompareTag(kCustomerTag) || spawned) return;
  temp = 0;
  spawn = true;
  // The wait starts even when the search below finds no free spot.
  spawned = true;
  invoke(kServeSeconds, [this] { spawned = false; });
  SpawnObjectsAtSpecificPositions(temp);
}

void EarningHandler::SpawnObjectsAtSpecificPositions(int from) {
  const int n = int(spawnPositions.size());
  // Each spot once: a full counter must not send the search round for ever.
  for (int k = 0; k < n && spawn; ++k) {
    // The double modulo keeps the index in range for a negative from too: with n = 4, from = -1
    // and k = 0 it gives 3.
    Transform* spot = spawnPositions[size_t(((from + k) % n + n) % n)].get();
    if (!spot || spot->childCount() > 0 || !moneyPrefab) continue;
    GameObject* piece = Instantiate(moneyPrefab.get(), spot->position(), spot->rotation(), spot);
    piece->transform()->setRotation(Quaternion::identity());
    piece->transform()->localScale = {2, 2, 2};
    piece->SetActive(true);
    spawn = false;
  }
  spawn = false;
}

}  // namespace flurry
