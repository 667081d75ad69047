#pragma once
// Anything a buy point unlocks: a door breaking its boards, or an object that only needs to be
// switched on. The buy point calls onUnlock once, when its price is paid, and then activates the
// object; an object restored from the store on a later visit is only activated.
#include "platform/component.h"

namespace flurry {

class ObjectsUnlock : public Component {
 public:
  /// Plays and saves the unlock. The base does nothing.
  virtual void onUnlock() {}
};

}  // namespace flurry
