#pragma once
// A coloured, optionally rounded rect, optionally showing a sprite, optionally cut by a fill
// amount (a meter, a radial timer).
#include <string>

#include "platform/graphic.h"

namespace flurry {

class Image final : public Graphic {
 public:
  /// UiTextures id of the sprite; 0 draws the plain colour.
  int sprite = 0;
  /// Corner radius, canvas units.
  float cornerRadius = 0;
  /// How the fill amount cuts it; None ignores the fill amount.
  UiFill fillMethod = UiFill::None;
  /// 0..1 (values outside are clamped when drawn).
  float fillAmount = 1;
  /// Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Radial fills: which way the fill grows.
  bool fillClockwise = true;
  /// Keeps the sprite's aspect ratio inside the rect.
  bool preserveAspect = false;

  /// Shows the named procedural sprite (Sprites::get); an unknown name shows the plain colour.
  void setSprite(const std::string& name);

  /// One quad (none when the fill is empty).
  void emit(const UiDrawContext& ctx) const override;
};

}  // namespace flurry
