#pragma once
// What the UI hands the renderer each frame: textured, rounded, optionally filled quads in
// screen pixels (origin top left, y down), in drawing order, plus the textures they use.
// The UI builds it headless; app/ draws it with GL. Text arrives as glyph quads on the font
// atlas texture, outlines as extra quads behind them.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"

namespace flurry {

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
};

/// How an image is cut by its fill amount.
enum class UiFill : std::uint8_t { None, Horizontal, Vertical, Radial360 };

struct UiQuad {
  UiRect rect;                  ///< pixels
  Color color{1, 1, 1, 1};      ///< multiplied with the texture; alpha already includes group alpha
  float cornerRadius = 0;       ///< pixels; 0 for sharp corners
  int texture = 0;              ///< 0: plain colour; else an id from UiTextures
  UiRect uv{0, 0, 1, 1};        ///< texture coordinates (0..1) of the rect's corners
  UiFill fill = UiFill::None;
  float fillAmount = 1;         ///< 0..1
  int fillOrigin = 0;           ///< horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;    ///< radial direction
  UiRect clip{0, 0, 1e9f, 1e9f};  ///< scissor rect in pixels (scroll lists)
};

/// An RGBA8 bitmap the UI draws from (font atlas, procedural sprites). `version` goes up
/// whenever the pixels change, so the renderer knows to upload again.
struct UiTexture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint32_t version = 1;
};

/// Textures by id (ids start at 1 and are never reused during a run).
class UiTextures {
 public:
  /// Adds a texture and returns its id.
  static int add(UiTexture t);
  /// Replaces the pixels of an existing id (bumps its version). Unknown ids are ignored.
  static void update(int id, UiTexture t);
  /// Null for an unknown id.
  static const UiTexture* get(int id);
  static int count();
};

struct UiDrawList {
  std::vector<UiQuad> quads;
  int screenWidth = 0, screenHeight = 0;
  void clear() { quads.clear(); }
  /// The last quad that hides everything drawn before it, the scene under the UI included: a
  /// plain colour at full opacity, square and unfilled, over the whole screen and clipped by
  /// nothing (a fade at its darkest, a loading screen). −1 when there is none, or no screen
  /// size to judge by. A renderer may start at it and leave the scene undrawn.
  int cover() const;
};

}  // namespace flurry
