#pragma once
// Asks for a gameplay interstitial each time its object is shown.
#include "platform/object.h"

namespace flurry {

class ShowInterOnEnable : public Component {
 public:
  void OnEnable() override;
};

}  // namespace flurry
