#pragma once
// Something the UI draws: an image, a text. It carries a colour and says whether it catches the
// pointer (a raycast target blocks what lies beneath and can press the control it belongs to).
#include "platform/ui_element.h"
#include "platform/math.h"
#include "platform/ui_draw_list.h"

namespace flurry {

/// What a graphic needs to turn itself into quads; filled in by the UI system.
struct UiDrawContext {
  UiDrawList* out = nullptr;
  UiRect rect;               ///< the element's rect, screen pixels
  float pixelsPerUnit = 1;   ///< screen pixels per canvas unit here (canvas and element scales)
  float alpha = 1;           ///< product of the canvas groups above
  Color tint{1, 1, 1, 1};    ///< the control's state colour (pressed, disabled)
  /// Scissor rect, screen pixels.
  UiRect clip{0, 0, 1e9f, 1e9f};
};

class Graphic : public UiElement {
 public:
  /// Kind for the UI system.
  UiKind uiKind() const override { return UiKind::Graphic; }
  /// Multiplied with the sprite or glyphs; alpha 0 hides it (it still catches the pointer).
  Color color{1, 1, 1, 1};
  /// True: hit-testing sees it.
  bool raycastTarget = true;

  /// Appends the graphic's quads.
  virtual void emit(const UiDrawContext& ctx) const = 0;

 protected:
  /// The colour to draw with: tinted, with the groups' alpha.
  static Color finalColor(Color c, const UiDrawContext& ctx) {
    return {c.r * ctx.tint.r, c.g * ctx.tint.g, c.b * ctx.tint.b, c.a * ctx.tint.a * ctx.alpha};
  }
};

}  // namespace flurry
