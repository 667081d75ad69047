#pragma once
// A baked bitmap font (printable ASCII) for name tags: glyph boxes in atlas pixels plus the
// one-channel atlas itself. Loading needs no GL; the renderer uploads the pixels.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace flurry::app {

/// One glyph placed on a line: its box relative to the pen start (pixels, y down from the
/// baseline) and its atlas coordinates (0..1).
struct PlacedGlyph {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

class FontAtlas {
 public:
  static constexpr int kAtlasWidth = 512;
  static constexpr int kAtlasHeight = 256;
  static constexpr float kPixelHeight = 40.0f;  ///< baked glyph height
  static constexpr int kOutline = 3;            ///< outline reach in atlas pixels around a glyph

  /// Bakes the font at `ttfPath`. Returns false (one log line) when it cannot be read.
  bool load(const std::string& ttfPath);
  bool loaded() const { return !pixels_.empty(); }
  /// kAtlasWidth × kAtlasHeight coverage values, rows top first.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// Same size: the coverage grown by kOutline pixels with a soft edge.
  const std::vector<std::uint8_t>& outline() const { return outline_; }
  /// Lays out one line (UTF-8); characters outside printable ASCII show as '?'. Returns its advance.
  float layout(std::string_view text, std::vector<PlacedGlyph>& out) const;
  /// Baseline to the top of capitals, pixels.
  float ascent() const { return ascent_; }

 private:
  std::vector<std::uint8_t> pixels_, outline_;
  std::vector<std::uint8_t> chars_;  // stbtt_packedchar records, kept opaque here
  float ascent_ = 30;
};

}  // namespace flurry::app
