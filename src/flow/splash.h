#pragma once
// The start-up scene's hand-over: a moment after the first frame, the next scene opens
// through the loading screen.
#include <string>

#include "platform/component.h"

namespace flurry {

class Splash final : public Component {
 public:
  /// The scene to open.
  std::string nextSceneName = "AdsTesting";
  void Start() override;
};

}  // namespace flurry
