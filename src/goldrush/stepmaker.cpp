/*
 * Casts a ray down each frame and, over a step whose renderer is off, spends one battery to
 * advance the path found among its parents.
 */
#include "goldrush/stepmaker.h"

#include "goldrush/gold_pathmanager.h"
#include "goldrush/player_cont.h"

namespace flurry {

void stepmaker::Update() {
  PlayerCont* runner = player.get();
  if (!Physics::Raycast(transform()->position(), Vector3::down(), hit, rayLength, "EmptyStep")) return;
  GameObject* step = hit.gameObject();
  if (!step) return;
  MeshRenderer* r = step->GetComponent<MeshRenderer>();
  meshRenderer = r;
  // An enabled renderer marks a built step, so walking over it costs nothing.
  if (!r || r->enabled() || !runner || runner->currentBatteryCollect <= 0) return;
  GoldPathmanager* path = nullptr;
  for (Transform* t = step->transform(); t && !path; t = t->parent()) path = t->gameObject()->GetComponent<GoldPathmanager>();
  if (!path) return;
  path->updatePath();
  if (Transform* marker = step->transform()->childCount() > 0 ? step->transform()->child(0) : nullptr)
    marker->gameObject()->SetActive(false);
  runner->spendOne();
}

}  // namespace flurry
