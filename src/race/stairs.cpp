#include "race/stairs.h"

#include "platform/log.h"

namespace flurry {

void Stairs::setData() {
  Transform* looks = transform()->child(0);
  if (!looks || looks->childCount() < 2) {
    Log::error("stairs '" + gameObject()->name + "': expected a child holding the staircase and the ramp");
    return;
  }
  stairs = looks->child(0);
  fillers = looks->child(1);
}

}  // namespace flurry
