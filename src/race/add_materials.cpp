/*
 * Keeps a tile's starting position and switches its collider off and on.
 */
#include "race/add_materials.h"

namespace flurry {

void AddMaterials::Start() {
  FirstPosition = transform()->position();
  thisCollider = gameObject()->GetComponent<Collider>();
}

void AddMaterials::BackToFirstPosition() {
  transform()->SetParent(nullptr, false);
  // FirstPosition is a world position, so it fits localPosition only once the parent is gone.
  transform()->localPosition = FirstPosition;
  transform()->localRotation = Quaternion{};
}

void AddMaterials::inCollide() {
  if (!thisCollider) return;
  thisCollider->setEnabled(false);
  Ref<Collider> c = thisCollider;
  invoke(1.0f, [c] {
    if (c) c->setEnabled(true);
  });
}

}  // namespace flurry
