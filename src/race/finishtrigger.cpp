#include "race/finishtrigger.h"

#include "platform/physics.h"

namespace flurry {

void finishtrigger::OnTriggerEnter(Collider* other) {
  if (other && other->CompareTag("Player") && onPlayerFinished) onPlayerFinished();
}

}  // namespace flurry
