#pragma once
// The start-up screen's ads: 5 s (game time) after it is enabled the MREC, 8 s after it the
// app-open ad; disabling it hides the MREC.
#include "platform/component.h"

namespace flurry {

class StartUpMRec final : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace flurry
