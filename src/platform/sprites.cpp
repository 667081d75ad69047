/*
 * Describes each icon as a stack of coloured shapes and turns it into a texture the first time its
 * name is requested. get() looks in the shared id table first, then in the recipes, and paints and
 * registers only on a miss. An unknown name yields 0 and is logged once.
 */
#include "platform/sprites.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/shape_paint.h"
#include "platform/ui_draw_list.h"

namespace flurry {
namespace {

using namespace paint;

const Color kWhite{1, 1, 1, 1};
const Color kGold = Color::hex(0xF6C333);
const Color kGoldDark = Color::hex(0xC98A12);
const Color kGoldLight = Color::hex(0xFFE27A);

// Coordinates run 0..1 across the bitmap with y downwards. Layers are listed bottom first, so
// their order matters: later shapes cover earlier ones, and a Color(0, 0, 0, 0) layer cuts a hole,
// relying on the Compose::Replace that get() passes.
std::map<std::string, std::vector<Layer>> recipes() {
  std::map<std::string, std::vector<Layer>> r;
  const P c{0.5f, 0.5f};
  // The gold disc of radius 0.40 over the dark one of 0.46 leaves a dark rim 0.06 wide.
  r["coin"] = {{disc(c, 0.46f), kGoldDark}, {disc(c, 0.40f), kGold}, {ring(c, 0.30f, 0.34f), kGoldLight},
               {box(0.45f, 0.30f, 0.55f, 0.70f), kGoldDark}};
  // A gold battery standing up (y grows downwards): cap, body, a bolt across it.
  r["battery"] = {{rounded(0.40f, 0.06f, 0.60f, 0.16f, 0.03f), kGoldDark},
                  {rounded(0.26f, 0.14f, 0.74f, 0.94f, 0.08f), kGoldDark},
                  {rounded(0.31f, 0.19f, 0.69f, 0.89f, 0.05f), kGold},
                  {poly({{0.56f, 0.26f}, {0.38f, 0.56f}, {0.50f, 0.56f}, {0.44f, 0.82f}, {0.63f, 0.48f}, {0.51f, 0.48f}}), kWhite}};
  // The clear disc hollows the white one into a rim of 0.44 - 0.35 = 0.09. The hands must come
  // after it or they would be erased.
  r["clock"] = {{disc(c, 0.44f), kWhite}, {disc(c, 0.35f), Color(0, 0, 0, 0)},
                {box(0.46f, 0.24f, 0.54f, 0.54f), kWhite}, {box(0.46f, 0.46f, 0.72f, 0.54f), kWhite}};
  // The inner cut reaches y 0.62, past the outer shape's 0.60, so the shackle is open below; the
  // body starts at 0.45 and covers its ends.
  r["lock"] = {{minus(rounded(0.28f, 0.10f, 0.72f, 0.60f, 0.22f), rounded(0.38f, 0.20f, 0.62f, 0.62f, 0.12f)), kWhite},
               {rounded(0.18f, 0.45f, 0.82f, 0.92f, 0.08f), kWhite},
               {disc({0.5f, 0.64f}, 0.07f), Color(0, 0, 0, 0)},
               {box(0.47f, 0.64f, 0.53f, 0.80f), Color(0, 0, 0, 0)}};
  r["play"] = {{poly({{0.28f, 0.15f}, {0.85f, 0.5f}, {0.28f, 0.85f}}), kWhite}};
  r["video"] = {{rounded(0.06f, 0.22f, 0.94f, 0.78f, 0.12f), kWhite},
                {poly({{0.40f, 0.34f}, {0.66f, 0.5f}, {0.40f, 0.66f}}), Color(0, 0, 0, 0)}};
  r["star"] = {{poly(starPoints({0.5f, 0.54f}, 0.46f, 0.19f, 5)), kWhite}};
  r["arrow"] = {{box(0.12f, 0.42f, 0.60f, 0.58f), kWhite}, {poly({{0.55f, 0.20f}, {0.90f, 0.5f}, {0.55f, 0.80f}}), kWhite}};
  // A hand pointing up: the palm, the index finger, the thumb; the steering hint drags it.
  r["hand"] = {{rounded(0.30f, 0.46f, 0.80f, 0.92f, 0.12f), kWhite},
               {rounded(0.40f, 0.08f, 0.56f, 0.62f, 0.08f), kWhite},
               {rounded(0.14f, 0.50f, 0.36f, 0.72f, 0.09f), kWhite}};
  r["down"] = {{box(0.42f, 0.08f, 0.58f, 0.50f), kWhite}, {poly({{0.18f, 0.46f}, {0.82f, 0.46f}, {0.5f, 0.90f}}), kWhite}};
  r["pause"] = {{rounded(0.22f, 0.15f, 0.42f, 0.85f, 0.05f), kWhite}, {rounded(0.58f, 0.15f, 0.78f, 0.85f, 0.05f), kWhite}};
  // The walls start at 0.48, above the roof's lower edge at 0.50, so no gap shows between them.
  // The door is a clear cut.
  r["home"] = {{poly({{0.5f, 0.10f}, {0.92f, 0.50f}, {0.08f, 0.50f}}), kWhite},
               {box(0.20f, 0.48f, 0.80f, 0.90f), kWhite},
               {box(0.42f, 0.62f, 0.58f, 0.90f), Color(0, 0, 0, 0)}};
  // The arc from 40 to 330 leaves 70 degrees open, and the triangle forms the arrowhead at the
  // top.
  r["restart"] = {{arc(c, 0.26f, 0.38f, 40, 330), kWhite},
                  {poly({{0.62f, 0.02f}, {0.62f, 0.38f}, {0.34f, 0.20f}}), kWhite}};
  // Subtracting everything below y 0.34 leaves the upper half of the handle ring. The two small
  // boxes are as wide as the ring, 0.21 - 0.14 = 0.07, and join its feet to the body.
  r["bag"] = {{rounded(0.14f, 0.34f, 0.86f, 0.92f, 0.08f), kWhite},
              {minus(ring({0.5f, 0.34f}, 0.14f, 0.21f), box(0.0f, 0.34f, 1.0f, 1.0f)), kWhite},
              {box(0.29f, 0.30f, 0.36f, 0.40f), kWhite},
              {box(0.64f, 0.30f, 0.71f, 0.40f), kWhite}};
  {
    std::vector<Layer> s;
    for (int i = 0; i < 6; ++i) {
      // The angle is measured from straight up, hence sin for x and minus cos for y: i = 0 puts
      // the tip at (0.5, 0.06), i = 1 at about (0.88, 0.28).
      float a = kPi / 3 * float(i);
      P tip{0.5f + std::sin(a) * 0.44f, 0.5f - std::cos(a) * 0.44f};
      s.push_back({stroke({c, tip}, 0.08f), kWhite});
      P mid{0.5f + std::sin(a) * 0.28f, 0.5f - std::cos(a) * 0.28f};
      for (float side : {-1.0f, 1.0f}) {
        // Two twigs leave each arm at 45 degrees to either side, starting 0.28 from the centre.
        float b = a + side * kPi / 4;
        P twig{mid.x + std::sin(b) * 0.13f, mid.y - std::cos(b) * 0.13f};
        s.push_back({stroke({mid, twig}, 0.07f), kWhite});
      }
    }
    r["snowflake"] = s;
  }
  {
    // The settings gear: a ring with eight teeth.
    std::vector<Layer> g{{ring(c, 0.16f, 0.34f), kWhite}};
    for (int i = 0; i < 8; ++i) {
      float a = kPi / 4 * float(i);
      // Each tooth starts at 0.30, inside the ring's outer radius of 0.34, so it joins the ring
      // without a gap.
      P from{0.5f + std::sin(a) * 0.30f, 0.5f - std::cos(a) * 0.30f};
      P to{0.5f + std::sin(a) * 0.46f, 0.5f - std::cos(a) * 0.46f};
      g.push_back({stroke({from, to}, 0.14f), kWhite});
    }
    r["gear"] = g;
  }
  // Must follow the bag recipe, since operator[] would otherwise create an empty one. The ids are
  // kept per name, so each of the two gets its own texture.
  r["shop"] = r["bag"];
  r["check"] = {{stroke({{0.15f, 0.52f}, {0.40f, 0.78f}, {0.86f, 0.24f}}, 0.16f), kWhite}};
  r["cross"] = {{stroke({{0.2f, 0.2f}, {0.8f, 0.8f}}, 0.16f), kWhite}, {stroke({{0.8f, 0.2f}, {0.2f, 0.8f}}, 0.16f), kWhite}};
  r["circle"] = {{disc(c, 0.49f), kWhite}};
  r["ring"] = {{ring(c, 0.40f, 0.49f), kWhite}, {disc(c, 0.40f), Color(1, 1, 1, 0.25f)}};
  r["rounded"] = {{rounded(0.0f, 0.0f, 1.0f, 1.0f, 0.2f), kWhite}};
  return r;
}


// Holds only names already painted; built on first call and kept until the program ends.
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
    // Unknown names are not put in the id table, so this set keeps a repeated request from logging
    // again.
    static std::set<std::string> reported;
    if (reported.insert(name).second) Log::error("Sprites: no icon named '" + name + "'; drawing a plain rect");
    return 0;
  }
  // Painting happens once per name; storing the id below makes later calls a plain lookup.
  int id = UiTextures::add(paint::paint(rec->second, Sprites::kSize, Compose::Replace));
  m[name] = id;
  return id;
}

const std::vector<std::string>& Sprites::names() {
  // Taken from the recipes, so a new icon is listed without further work, in the map's
  // alphabetical order. Nothing is painted here.
  static const std::vector<std::string> n = [] {
    std::vector<std::string> v;
    for (auto& [k, _] : recipes()) v.push_back(k);
    return v;
  }();
  return n;
}

}  // namespace flurry
