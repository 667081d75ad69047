#pragma once
// Pictures drawn in code: shapes on a unit square (x right, y down, 0..1), each a coverage test,
// stacked in layers with a colour and sampled 4×4 per pixel for smooth edges. Icons and the
// racers' reaction faces are made this way, so no image files are shipped.
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/ui_draw_list.h"

namespace flurry::paint {

/// A point of the unit square.
struct P {
  float x, y;
};
/// Whether a point is inside.
using Shape = std::function<bool(P)>;
/// A shape and the colour it lays down.
struct Layer {
  Shape shape;
  Color color;
};
/// How a layer meets what lies below it.
enum class Compose {
  Replace,  ///< the top covering layer's colour wins, alpha included (a clear layer cuts a hole)
  Over,     ///< layers blend over each other by their alpha (shine, blush)
};

/// Length of a vector.
float len(P a);
/// Distance from p to the segment ab.
float segDist(P p, P a, P b);

/// A filled circle.
Shape disc(P c, float r);
/// A filled ellipse with radii rx, ry.
Shape ellipse(P c, float rx, float ry);
/// The band between radii r0 and r1.
Shape ring(P c, float r0, float r1);
/// An axis-aligned box.
Shape box(float x0, float y0, float x1, float y1);
/// A box with corners rounded by r.
Shape rounded(float x0, float y0, float x1, float y1, float r);
/// A polygon (even-odd rule).
Shape poly(std::vector<P> v);
/// A polyline of width w.
Shape stroke(std::vector<P> pts, float w);
/// A band of a ring; angles in degrees clockwise from the top as a clock reads; a range may wrap
/// past 0 (from 285 to 75).
Shape arc(P c, float r0, float r1, float fromDeg, float toDeg);
/// Inside a and not b.
Shape minus(Shape a, Shape b);
/// Inside both.
Shape both(Shape a, Shape b);
/// The part of the square at or below y.
Shape below(float y);
/// The corners of an n-pointed star, outer radius ro, inner ri, the first point up.
std::vector<P> starPoints(P c, float ro, float ri, int n = 5);

/// Paints the layers into a square bitmap of `size` pixels (straight alpha, as UiTextures takes).
UiTexture paint(const std::vector<Layer>& layers, int size, Compose compose);

}  // namespace flurry::paint
