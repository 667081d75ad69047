#pragma once
// A label: a string drawn with the UI font inside its rect, aligned, wrapped at word breaks when
// it does not fit, and optionally outlined so it reads over a busy scene.
#include <string>
#include <vector>

#include "platform/graphic.h"

namespace flurry {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text final : public Graphic {
 public:
  /// UTF-8; '\n' breaks a line.
  std::string text;
  /// Glyph height, canvas units.
  float fontSize = 48;
  /// Where the block of lines sits in the rect.
  TextAnchor alignment = TextAnchor::MiddleCenter;
  /// Breaks lines at spaces to fit the rect's width (a single long word still overflows).
  bool wrap = true;
  /// Line height as a multiple of the font's own.
  float lineSpacing = 1.0f;
  /// Shrinks the glyphs (down to minFontSize) until the text fits its rect.
  bool bestFit = false;
  /// Smallest size best fit goes down to, canvas units.
  float minFontSize = 16;
  /// Outline thickness, canvas units; 0 draws none.
  float outlineWidth = 0;
  /// Colour of the outline.
  Color outlineColor{0, 0, 0, 1};

  /// Text does not catch the pointer unless asked to.
  Text() { raycastTarget = false; }

  /// Width and height the text takes unwrapped, canvas units.
  Vector2 preferredSize() const;
  /// The lines it breaks into within `width` canvas units (wrapping as set).
  std::vector<std::string> lines(float width) const;

  /// Outline quads of every glyph first, then the glyphs.
  void emit(const UiDrawContext& ctx) const override;
  /// The glyph size it draws at inside a rect of `width` × `height` canvas units (fontSize, or
  /// less with best fit).
  float fittedSize(float width, float height) const;
};

}  // namespace flurry
