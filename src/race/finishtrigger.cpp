#include "race/finishtrigger.h"

#include "platform/physics.h"

namespace flurry {

void finishtrigger::OnTriggerEnter(Collider* other) {
  if (!other || decided) return;
  if (other->CompareTag("Player") && onPlayerFinished) {
    decided = true;
    onPlayerFinished();
  } else if (other->CompareTag(kAnimalTag) && onAnimalFinished) {
    decided = true;
    onAnimalFinished();
  }
}

}  // namespace flurry
