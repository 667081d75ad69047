#pragma once
// The start-up hand-over: a second after the first frame it opens the next scene through the
// loading screen; its banner and app-open calls are for buttons of the start-up scene. The game's
// start-up scene also has it ask the ad service for the start-up app-open ad on its first frame.
#include <string>

#include "platform/component.h"

namespace flurry {

class MaxStarter final : public Component {
 public:
  /// The scene to open.
  std::string nextSceneName = "AdsTesting";
  /// On the first frame, ask the ad service for the start-up app-open ad (shown once loaded).
  bool appOpenAtStartUp = false;
  void Start() override;
  /// Opens `nextSceneName` through the loading screen.
  void LoadNextScene();
  /// Asks the ad service for its banner (no-op without the service).
  void ShowBanner();
  /// Asks the ad service for its app-open advertisement (no-op without the service).
  void ShowAppOpen();
};

}  // namespace flurry
