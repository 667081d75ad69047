#pragma once
// The game's way to show a toast: every "Reward Granted!" goes through here, over the platform
// toast (3 s of real time at the bottom centre).
#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class DemoToast : public Component {
 public:
  /// The first DemoToast made; null once it is destroyed.
  static inline Ref<DemoToast> instance;

  /// Message of the sample button (ShowSampleToast).
  std::string text = "Hello!";

  /// Becomes instance unless a live one exists.
  void Awake() override;

  /// Shows `message` for 3 s of real time at the bottom centre, replacing the one showing.
  void ShowToastMessage(const std::string& message);
  /// Shows `text` (the sample button).
  void ShowSampleToast();
  /// Hides the message showing now.
  void DismissToast();
};

}  // namespace flurry
