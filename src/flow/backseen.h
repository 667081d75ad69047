#pragma once
// A small piece of the ad-test screens: asks for the gameplay banner on its first frame, and
// its button goes back to the ad-test scene without the loading screen.
#include "platform/component.h"

namespace flurry {

class backseen final : public Component {
 public:
  void Start() override;
  /// Opens "AdsTesting" directly.
  void shiftbackseen();
};

}  // namespace flurry
