#pragma once
// Fades and switches a whole subtree of UI. Nested groups multiply their alpha and AND their
// flags, unless a group ignores the ones above it.
#include "platform/ui_element.h"

namespace flurry {

class CanvasGroup final : public UiElement {
 public:
  /// Kind for the UI system.
  UiKind uiKind() const override { return UiKind::Group; }
  /// 0..1, multiplied into every graphic below.
  float alpha = 1.0f;
  /// False: no control below responds (they still catch the pointer when they block).
  bool interactable = true;
  /// False: nothing below catches the pointer; it goes through to what lies beneath.
  bool blocksRaycasts = true;
  /// True: the groups above this one are not applied.
  bool ignoreParentGroups = false;
};

}  // namespace flurry
