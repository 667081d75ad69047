#pragma once
// On the start-up screen: the MREC after 5 s and an app-open ad after 8 s (game time); hidden,
// the MREC goes.
#include "platform/object.h"

namespace flurry {

class StartUpMRec : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace flurry
