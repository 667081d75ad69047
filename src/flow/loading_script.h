#pragma once
// A loading bar that fills from empty to full in `fillTime` seconds of scaled time each time
// it is shown, whatever the loading itself takes.
#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class Slider;

class LoadingScript final : public Component {
 public:
  /// The bar.
  Ref<Slider> slider;
  /// Seconds one fill takes; counts down while filling and is restored afterwards.
  float fillTime = 2.0f;
  /// The authored duration, kept to restore `fillTime`.
  float assignedTime = 0.0f;
  /// Hide the bar's object once full.
  bool deactivateAfterCompletion = false;
  /// Set by the lobby's loading panel; nothing reads it.
  bool isLobbyLoading = false;

  void OnEnable() override;

 private:
  Routine fill();
};

}  // namespace flurry
