#pragma once
// The UI's one font (DejaVu Sans Bold), baked once into an atlas texture in UiTextures. Metrics
// are in pixels at the bake size; callers scale them to the size they draw at.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui_draw_list.h"

namespace flurry {

/// One glyph at the bake size: pen advance and the quad's corners relative to the pen on the
/// baseline (y down), plus its atlas coordinates.
struct FontGlyph {
  /// Pen movement, pixels at the bake size.
  float advance = 0;
  /// Quad corners from the pen on the baseline, y down.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  /// Atlas coordinates, 0..1.
  UiRect uv{0, 0, 0, 0};
  /// False for blanks (space).
  bool visible = false;
};

class Font {
 public:
  /// The shared font, loaded on first use. A missing font file gives one log line and a font
  /// that measures text but draws nothing.
  static Font& main();
  /// Bakes the font (the file read and the glyphs rasterised) without touching UiTextures, so a
  /// helper thread can do it before the first text is drawn; main() then only registers the
  /// atlas. Any thread, any number of times.
  static void prepare();

  /// True when the font file was read and the atlas baked.
  bool loaded() const { return texture_ != 0; }
  /// UiTextures id of the atlas (0 when not loaded).
  int texture() const { return texture_; }
  /// Pixel size the atlas was baked at.
  float bakeSize() const { return bakeSize_; }
  /// Distance from the top of a line to the baseline, and line height, at the bake size.
  float ascent() const { return ascent_; }
  /// Baseline to baseline, pixels at the bake size.
  float lineHeight() const { return lineHeight_; }
  /// The glyph for a code point; characters outside the atlas read as '?'.
  const FontGlyph& glyph(char32_t c) const;
  /// Width of one line of text drawn at `size` pixels.
  float measure(std::string_view text, float size) const;

  /// Splits UTF-8 into code points (bad bytes read as '?').
  static std::u32string decode(std::string_view utf8);

 private:
  Font();
  static Font& prepared();  // the baked font, its atlas not yet in UiTextures
  UiTexture atlas_;         // the baked atlas until main() hands it to UiTextures
  int texture_ = 0;
  float bakeSize_ = 64;
  float ascent_ = 0, lineHeight_ = 0;
  std::vector<FontGlyph> glyphs_;  // code points 0..255
  FontGlyph fallback_;
};

}  // namespace flurry
