#include "platform/sprites.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/ui_draw_list.h"

namespace flurry {
namespace {

// Icons are drawn on a unit square (x right, y down, 0..1) as layers of shapes, each a coverage
// test and a colour, sampled 4×4 per pixel for smooth edges.
struct P {
  float x, y;
};
using Shape = std::function<bool(P)>;
struct Layer {
  Shape shape;
  Color color;
};

float len(P a) { return std::sqrt(a.x * a.x + a.y * a.y); }
float segDist(P p, P a, P b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / std::max(dx * dx + dy * dy, 1e-9f), 0.0f, 1.0f);
  return len({p.x - (a.x + dx * t), p.y - (a.y + dy * t)});
}
Shape disc(P c, float r) {
  return [=](P p) { return len({p.x - c.x, p.y - c.y}) <= r; };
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
Shape rounded(float x0, float y0, float x1, float y1, float r) {
  return [=](P p) {
    float cx = std::clamp(p.x, x0 + r, x1 - r), cy = std::clamp(p.y, y0 + r, y1 - r);
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1 && len({p.x - cx, p.y - cy}) <= r;
  };
}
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
  // Angles clockwise from the top, as a clock reads.
  return [=](P p) {
    float d = len({p.x - c.x, p.y - c.y});
    if (d < r0 || d > r1) return false;
    float a = std::atan2(p.x - c.x, -(p.y - c.y)) * kRad2Deg;
    if (a < 0) a += 360;
    return a >= fromDeg && a <= toDeg;
  };
}
Shape minus(Shape a, Shape b) {
  return [=](P p) { return a(p) && !b(p); };
}
std::vector<P> starPoints(P c, float ro, float ri, int n) {
  std::vector<P> v;
  for (int i = 0; i < n * 2; ++i) {
    float a = kPi * float(i) / float(n);
    float r = i % 2 ? ri : ro;
    v.push_back({c.x + std::sin(a) * r, c.y - std::cos(a) * r});
  }
  return v;
}

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::hex(0xF6C333);
const Color kGoldDark = Color::hex(0xC98A12);
const Color kGoldLight = Color::hex(0xFFE27A);

std::map<std::string, std::vector<Layer>> recipes() {
  std::map<std::string, std::vector<Layer>> r;
  const P c{0.5f, 0.5f};
  r["coin"] = {{disc(c, 0.46f), kGoldDark}, {disc(c, 0.40f), kGold}, {ring(c, 0.30f, 0.34f), kGoldLight},
               {box(0.45f, 0.30f, 0.55f, 0.70f), kGoldDark}};
  r["lock"] = {{minus(rounded(0.28f, 0.10f, 0.72f, 0.60f, 0.22f), rounded(0.38f, 0.20f, 0.62f, 0.62f, 0.12f)), kWhite},
               {rounded(0.18f, 0.45f, 0.82f, 0.92f, 0.08f), kWhite},
               {disc({0.5f, 0.64f}, 0.07f), Color(0, 0, 0, 0)},
               {box(0.47f, 0.64f, 0.53f, 0.80f), Color(0, 0, 0, 0)}};
  r["play"] = {{poly({{0.28f, 0.15f}, {0.85f, 0.5f}, {0.28f, 0.85f}}), kWhite}};
  r["video"] = {{rounded(0.06f, 0.22f, 0.94f, 0.78f, 0.12f), kWhite},
                {poly({{0.40f, 0.34f}, {0.66f, 0.5f}, {0.40f, 0.66f}}), Color(0, 0, 0, 0)}};
  r["star"] = {{poly(starPoints({0.5f, 0.54f}, 0.46f, 0.19f, 5)), kWhite}};
  r["arrow"] = {{box(0.12f, 0.42f, 0.60f, 0.58f), kWhite}, {poly({{0.55f, 0.20f}, {0.90f, 0.5f}, {0.55f, 0.80f}}), kWhite}};
  r["pause"] = {{rounded(0.22f, 0.15f, 0.42f, 0.85f, 0.05f), kWhite}, {rounded(0.58f, 0.15f, 0.78f, 0.85f, 0.05f), kWhite}};
  r["home"] = {{poly({{0.5f, 0.10f}, {0.92f, 0.50f}, {0.08f, 0.50f}}), kWhite},
               {box(0.20f, 0.48f, 0.80f, 0.90f), kWhite},
               {box(0.42f, 0.62f, 0.58f, 0.90f), Color(0, 0, 0, 0)}};
  r["restart"] = {{arc(c, 0.26f, 0.38f, 40, 330), kWhite},
                  {poly({{0.62f, 0.02f}, {0.62f, 0.38f}, {0.34f, 0.20f}}), kWhite}};
  r["bag"] = {{rounded(0.14f, 0.34f, 0.86f, 0.92f, 0.08f), kWhite},
              {minus(ring({0.5f, 0.34f}, 0.14f, 0.21f), box(0.0f, 0.34f, 1.0f, 1.0f)), kWhite},
              {box(0.29f, 0.30f, 0.36f, 0.40f), kWhite},
              {box(0.64f, 0.30f, 0.71f, 0.40f), kWhite}};
  {
    std::vector<Layer> s;
    for (int i = 0; i < 6; ++i) {
      float a = kPi / 3 * float(i);
      P tip{0.5f + std::sin(a) * 0.44f, 0.5f - std::cos(a) * 0.44f};
      s.push_back({stroke({c, tip}, 0.08f), kWhite});
      P mid{0.5f + std::sin(a) * 0.28f, 0.5f - std::cos(a) * 0.28f};
      for (float side : {-1.0f, 1.0f}) {
        float b = a + side * kPi / 4;
        P twig{mid.x + std::sin(b) * 0.13f, mid.y - std::cos(b) * 0.13f};
        s.push_back({stroke({mid, twig}, 0.07f), kWhite});
      }
    }
    r["snowflake"] = s;
  }
  r["shop"] = r["bag"];
  r["check"] = {{stroke({{0.15f, 0.52f}, {0.40f, 0.78f}, {0.86f, 0.24f}}, 0.16f), kWhite}};
  r["cross"] = {{stroke({{0.2f, 0.2f}, {0.8f, 0.8f}}, 0.16f), kWhite}, {stroke({{0.8f, 0.2f}, {0.2f, 0.8f}}, 0.16f), kWhite}};
  r["circle"] = {{disc(c, 0.49f), kWhite}};
  r["ring"] = {{ring(c, 0.40f, 0.49f), kWhite}, {disc(c, 0.40f), Color(1, 1, 1, 0.25f)}};
  r["rounded"] = {{rounded(0.0f, 0.0f, 1.0f, 1.0f, 0.2f), kWhite}};
  return r;
}

// Draws the layers in order; a clear colour punches a hole through what lies below.
UiTexture paint(const std::vector<Layer>& layers) {
  const int n = Sprites::kSize, ss = 4;
  UiTexture t;
  t.width = t.height = n;
  t.rgba.assign(size_t(n) * n * 4, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          P p{(float(x) + (float(sx) + 0.5f) / ss) / n, (float(y) + (float(sy) + 0.5f) / ss) / n};
          Color c{0, 0, 0, 0};
          for (const Layer& l : layers)
            if (l.shape(p)) c = l.color;
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      const float k = 1.0f / (ss * ss);
      a *= k;
      size_t i = (size_t(y) * n + size_t(x)) * 4;
      // Straight (not premultiplied) alpha.
      float inv = a > 0 ? k / a : 0;
      t.rgba[i + 0] = std::uint8_t(std::lround(std::clamp(r * inv, 0.0f, 1.0f) * 255));
      t.rgba[i + 1] = std::uint8_t(std::lround(std::clamp(g * inv, 0.0f, 1.0f) * 255));
      t.rgba[i + 2] = std::uint8_t(std::lround(std::clamp(b * inv, 0.0f, 1.0f) * 255));
      t.rgba[i + 3] = std::uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
  return t;
}

std::map<std::string, int>& ids() {
  static std::map<std::string, int> m;
  return m;
}

}  // namespace

int Sprites::get(const std::string& name) {
  auto& m = ids();
  if (auto it = m.find(name); it != m.end()) return it->second;
  static const auto all = recipes();
  auto rec = all.find(name);
  if (rec == all.end()) {
    static std::set<std::string> reported;
    if (reported.insert(name).second) Log::error("Sprites: no icon named '" + name + "'; drawing a plain rect");
    return 0;
  }
  int id = UiTextures::add(paint(rec->second));
  m[name] = id;
  return id;
}

const std::vector<std::string>& Sprites::names() {
  static const std::vector<std::string> n = [] {
    std::vector<std::string> v;
    for (auto& [k, _] : recipes()) v.push_back(k);
    return v;
  }();
  return n;
}

}  // namespace flurry
