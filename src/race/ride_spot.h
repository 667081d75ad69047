#pragma once
// Where a lift, ride or slide takes over a racer at the end of a full ramp. Stands in for the
// ramp-ride managers until they exist: it carries only the stop position they share.
#include <string>

#include "platform/object.h"

namespace flurry {

class RideSpot : public Component {
 public:
  /// "lift", "ride" or "slide".
  std::string kind;
  /// Where a racer stops to be taken over (a child of the spot).
  Ref<Transform> playerStopPos;
};

}  // namespace flurry
