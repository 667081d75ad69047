/*
 * Builds point tests as closures and rasterises stacks of them into a square bitmap. The shape
 * makers capture their arguments by value, so a Shape stays valid after its inputs are gone, and
 * minus() and both() combine such tests into new ones. paint() runs each sample point through the
 * layers in order, later ones on top, and averages the samples into a pixel.
 */
#include "platform/shape_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace flurry::paint {

float len(P a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// Projects p onto the line and clamps to the ends; the 1e-9 floor makes a zero-length segment act
// as the point a.
float segDist(P p, P a, P b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / std::max(dx * dx + dy * dy, 1e-9f), 0.0f, 1.0f);
  return len({p.x - (a.x + dx * t), p.y - (a.y + dy * t)});
}

Shape disc(P c, float r) {
  return [=](P p) { return len({p.x - c.x, p.y - c.y}) <= r; };
}
Shape ellipse(P c, float rx, float ry) {
  return [=](P p) { return len({(p.x - c.x) / rx, (p.y - c.y) / ry}) <= 1.0f; };
}
Shape ring(P c, float r0, float r1) {
  return [=](P p) {
    float d = len({p.x - c.x, p.y - c.y});
    return d >= r0 && d <= r1;
  };
}
Shape box(float x0, float y0, float x1, float y1) {
  return [=](P p) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; };
}
// Measures from the nearest point of the box inset by r. r must not exceed half the shorter side,
// or the clamp bounds would cross.
Shape rounded(float x0, float y0, float x1, float y1, float r) {
  return [=](P p) {
    float cx = std::clamp(p.x, x0 + r, x1 - r), cy = std::clamp(p.y, y0 + r, y1 - r);
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1 && len({p.x - cx, p.y - cy}) <= r;
  };
}
// Each edge crossed to the right of p flips the result. Horizontal edges fail the first test, so
// the division never meets a zero height.
Shape poly(std::vector<P> v) {
  return [v = std::move(v)](P p) {
    bool in = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        in = !in;
    return in;
  };
}
Shape stroke(std::vector<P> pts, float w) {
  return [pts = std::move(pts), w](P p) {
    for (size_t i = 1; i < pts.size(); ++i)
      if (segDist(p, pts[i - 1], pts[i]) <= w * 0.5f) return true;
    return false;
  };
}
Shape arc(P c, float r0, float r1, float fromDeg, float toDeg) {
  return [=](P p) {
    float d = len({p.x - c.x, p.y - c.y});
    if (d < r0 || d > r1) return false;
    // Negating y turns the downward axis up, so straight up is 0 and right is 90. For a range from
    // 285 to 75, both 300 and 30 pass while 180 does not.
    float a = std::atan2(p.x - c.x, -(p.y - c.y)) * kRad2Deg;
    if (a < 0) a += 360;
    return fromDeg <= toDeg ? (a >= fromDeg && a <= toDeg) : (a >= fromDeg || a <= toDeg);
  };
}
Shape minus(Shape a, Shape b) {
  return [=](P p) { return a(p) && !b(p); };
}
Shape both(Shape a, Shape b) {
  return [=](P p) { return a(p) && b(p); };
}
Shape below(float y) {
  return [=](P p) { return p.y >= y; };
}
std::vector<P> starPoints(P c, float ro, float ri, int n) {
  std::vector<P> v;
  for (int i = 0; i < n * 2; ++i) {
    // Steps of 180/n degrees alternate outer and inner corners, 36 degrees apart for five points.
    float a = kPi * float(i) / float(n);
    float r = i % 2 ? ri : ro;
    v.push_back({c.x + std::sin(a) * r, c.y - std::cos(a) * r});
  }
  return v;
}

UiTexture paint(const std::vector<Layer>& layers, int n, Compose compose) {
  const int ss = 4;
  UiTexture t;
  t.width = t.height = n;
  t.rgba.assign(size_t(n) * size_t(n) * 4, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Premultiplying keeps samples that no layer covers from darkening the colour of edge
      // pixels.
      float r = 0, g = 0, b = 0, a = 0;  // premultiplied sums over the samples
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          P p{(float(x) + (float(sx) + 0.5f) / ss) / float(n), (float(y) + (float(sy) + 0.5f) / ss) / float(n)};
          float pr = 0, pg = 0, pb = 0, pa = 0;
          for (const Layer& l : layers) {
            if (!l.shape(p)) continue;
            const float la = l.color.a;
            if (compose == Compose::Replace) {
              pr = l.color.r * la, pg = l.color.g * la, pb = l.color.b * la, pa = la;
            } else {
              pr = l.color.r * la + pr * (1 - la);
              pg = l.color.g * la + pg * (1 - la);
              pb = l.color.b * la + pb * (1 - la);
              pa = la + pa * (1 - la);
            }
          }
          r += pr, g += pg, b += pb, a += pa;
        }
      const float k = 1.0f / (ss * ss);
      a *= k;
      const size_t i = (size_t(y) * size_t(n) + size_t(x)) * 4;
      // Averages the colour and undoes the premultiplication in one factor. With 8 of 16 samples
      // opaque red, a is 0.5 and inv 0.125, so red is 8 * 0.125 = 1, stored as 255 with alpha 128.
      const float inv = a > 0 ? k / a : 0;
      t.rgba[i + 0] = std::uint8_t(std::lround(std::clamp(r * inv, 0.0f, 1.0f) * 255));
      t.rgba[i + 1] = std::uint8_t(std::lround(std::clamp(g * inv, 0.0f, 1.0f) * 255));
      t.rgba[i + 2] = std::uint8_t(std::lround(std::clamp(b * inv, 0.0f, 1.0f) * 255));
      t.rgba[i + 3] = std::uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
  return t;
}

}  // namespace flurry::paint
