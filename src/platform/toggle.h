#pragma once
// An on/off switch: a click flips it; its check graphic shows while it is on.
#include "platform/ui_element.h"
#include "platform/graphic.h"
#include "platform/ref.h"
#include "platform/selectable.h"
#include "platform/ui_event.h"

namespace flurry {

class Toggle final : public Selectable {
 public:
  /// Kind for the UI system.
  UiKind uiKind() const override { return UiKind::Toggle; }
  /// The state; change it with setIsOn so listeners hear of it.
  bool isOn = false;
  /// Shown while on (null: none).
  Ref<Graphic> graphic;
  /// Called with the new state when it changes.
  UiEvent<bool> onValueChanged;

  /// Sets the state; listeners run when it changed and `notify` is set.
  void setIsOn(bool on, bool notify = true);
  /// A click flips it.
  void handleClick() override;
  /// Shows the check graphic as the state says.
  void OnEnable() override { syncGraphic(); }
  /// Shows or hides the check graphic to match the state.
  void syncGraphic();
};

}  // namespace flurry
