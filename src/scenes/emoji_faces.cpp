/*
 * Paints named faces from stacks of coloured shapes and hands them out as UI texture ids. Shapes
 * are placed in a unit square whose y grows downwards, and each layer is painted over the ones
 * before it. recipes() maps a name to its layers; EmojiFaces::get() paints a recipe when its name
 * is first asked for and remembers the id. The hit, cheer and win lists hold only names, which
 * must match the recipe keys.
 */
#include "scenes/emoji_faces.h"

#include <algorithm>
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

const Color kInk = Color::hex(0x4A2C17);
const Color kYellow = Color::hex(0xFFD23F);
const Color kYellowRim = Color::hex(0xE39B17);
const Color kShine = Color(1, 1, 1, 0.45f);
const Color kCheek = Color(1.0f, 0.45f, 0.45f, 0.55f);
const Color kMouth = Color::hex(0x7A2A1E);
const Color kTongue = Color::hex(0xFF6B7A);
const Color kWhite = Color::white();

// The round head every face starts from: a darker rim, the face and a shine on its upper left.
std::vector<Layer> head(Color face, Color rim, P c = {0.5f, 0.52f}, float r = 0.44f) {
  // With the default centre and radius the rim reaches 0.475 out, so its lowest point is at 0.995,
  // just inside the bitmap.
  return {{disc(c, r + 0.035f), rim}, {disc(c, r), face}, {ellipse({c.x - r * 0.45f, c.y - r * 0.55f}, r * 0.28f, r * 0.16f), kShine}};
}
void add(std::vector<Layer>& to, std::initializer_list<Layer> more) { to.insert(to.end(), more.begin(), more.end()); }

// Closed, smiling eyes: a thick upturned arc.
Layer happyEye(P c) { return {arc(c, 0.055f, 0.09f, 285, 75), kInk}; }
// A wide smile as the lower band of a ring.
Layer smile(P c, float r, float w = 0.045f) { return {arc(c, r - w, r, 105, 255), kInk}; }

std::map<std::string, std::vector<Layer>> recipes() {
  std::map<std::string, std::vector<Layer>> r;

  // Knocked down.
  {
    auto f = head(kYellow, kYellowRim);
    // x is the centre of an eye; two crossed strokes make an X 0.14 wide and high, from 0.27 to
    // 0.41 for the left one.
    for (float x : {0.34f, 0.66f}) {
      add(f, {{stroke({{x - 0.07f, 0.33f}, {x + 0.07f, 0.47f}}, 0.05f), kInk},
              {stroke({{x + 0.07f, 0.33f}, {x - 0.07f, 0.47f}}, 0.05f), kInk}});
    }
    add(f, {{stroke({{0.30f, 0.70f}, {0.38f, 0.64f}, {0.46f, 0.70f}, {0.54f, 0.64f}, {0.62f, 0.70f}, {0.70f, 0.64f}}, 0.045f), kInk},
            // Little stars circling the head.
            {poly(starPoints({0.16f, 0.14f}, 0.09f, 0.04f)), Color::hex(0xFFF27A)},
            {poly(starPoints({0.84f, 0.12f}, 0.07f, 0.03f)), Color::hex(0xFFF27A)},
            {poly(starPoints({0.50f, 0.05f}, 0.05f, 0.022f)), Color::hex(0xFFF27A)}});
    r["dizzy"] = f;
  }
  {
    auto f = head(Color::hex(0xFF7A45), Color::hex(0xC9411F));
    // Arc angles have 0 at the top and 180 at the bottom. The mouth's arc is centred low, at 0.86,
    // and runs from 305 through 0 to 55, so only the top of its ring shows, as a frown.
    add(f, {{stroke({{0.22f, 0.28f}, {0.43f, 0.38f}}, 0.06f), kInk},
            {stroke({{0.78f, 0.28f}, {0.57f, 0.38f}}, 0.06f), kInk},
            {disc({0.35f, 0.46f}, 0.055f), kInk},
            {disc({0.65f, 0.46f}, 0.055f), kInk},
            {arc({0.5f, 0.86f}, 0.17f, 0.215f, 305, 55), kInk},
            // A puff of steam.
            {disc({0.86f, 0.20f}, 0.06f), Color(1, 1, 1, 0.85f)},
            {disc({0.93f, 0.12f}, 0.04f), Color(1, 1, 1, 0.85f)}});
    r["angry"] = f;
  }
  {
    auto f = head(kYellow, kYellowRim);
    // The eyes are chevrons whose tips, at 0.40 and 0.60, point at each other. The drop is a disc
    // with a triangle on top; the triangle's base at 0.37 sits almost on the disc's centre line,
    // which hides the join.
    add(f, {{stroke({{0.26f, 0.34f}, {0.40f, 0.41f}, {0.26f, 0.48f}}, 0.05f), kInk},
            {stroke({{0.74f, 0.34f}, {0.60f, 0.41f}, {0.74f, 0.48f}}, 0.05f), kInk},
            {ellipse({0.5f, 0.70f}, 0.10f, 0.12f), kMouth},
            {ellipse({0.5f, 0.75f}, 0.06f, 0.05f), kTongue},
            // A sweat drop.
            {disc({0.82f, 0.38f}, 0.055f), Color::hex(0x6EC8FF)},
            {poly({{0.82f, 0.24f}, {0.87f, 0.37f}, {0.77f, 0.37f}}), Color::hex(0x6EC8FF)}});
    r["ouch"] = f;
  }

  // Ramp full.
  {
    auto f = head(kYellow, kYellowRim);
    add(f, {happyEye({0.34f, 0.46f}), happyEye({0.66f, 0.46f}), {disc({0.24f, 0.60f}, 0.07f), kCheek},
            {disc({0.76f, 0.60f}, 0.07f), kCheek}, smile({0.5f, 0.52f}, 0.26f)});
    r["happy"] = f;
  }
  {
    auto f = head(kYellow, kYellowRim);
    // The mouth is the lower half of a disc. The tongue's ellipse would reach 0.84, past the
    // mouth's bottom at 0.82, so it is clipped to a slightly smaller disc. The teeth are the
    // mouth's own shape cut to a strip 0.05 high, so their ends follow its curve.
    add(f, {happyEye({0.34f, 0.44f}), happyEye({0.66f, 0.44f}),
            {both(disc({0.5f, 0.58f}, 0.24f), below(0.58f)), kMouth},
            {both(ellipse({0.5f, 0.78f}, 0.12f, 0.06f), disc({0.5f, 0.58f}, 0.235f)), kTongue},
            {both(disc({0.5f, 0.58f}, 0.24f), [](P p) { return p.y >= 0.58f && p.y <= 0.63f; }), kWhite},
            {disc({0.22f, 0.60f}, 0.065f), kCheek}, {disc({0.78f, 0.60f}, 0.065f), kCheek}});
    r["laugh"] = f;
  }
  {
    auto f = head(kYellow, kYellowRim);
    // The tongue is cut off above 0.74, a height that falls within the smile's line, so it seems
    // to hang from the lip.
    add(f, {{ellipse({0.35f, 0.42f}, 0.055f, 0.08f), kInk}, happyEye({0.66f, 0.45f}),
            smile({0.5f, 0.50f}, 0.27f),
            {both(ellipse({0.58f, 0.78f}, 0.07f, 0.08f), below(0.74f)), kTongue},
            {disc({0.78f, 0.60f}, 0.065f), kCheek}});
    r["wink"] = f;
  }

  // Won.
  {
    auto f = head(kYellow, kYellowRim);
    const Color star = Color::hex(0xFF4D5E);
    add(f, {{poly(starPoints({0.33f, 0.42f}, 0.13f, 0.055f)), star},
            {poly(starPoints({0.67f, 0.42f}, 0.13f, 0.055f)), star},
            {both(disc({0.5f, 0.60f}, 0.22f), below(0.62f)), kMouth},
            {both(disc({0.5f, 0.60f}, 0.22f), [](P p) { return p.y >= 0.62f && p.y <= 0.67f; }), kWhite}});
    r["stars"] = f;
  }
  {
    // A smaller, lower head leaves room for the crown: the rim starts at about 0.155 instead of
    // 0.045. The light band comes after the gold shape and covers its base.
    auto f = head(kYellow, kYellowRim, {0.5f, 0.58f}, 0.39f);
    const Color gold = Color::hex(0xFFB800), goldLight = Color::hex(0xFFE45C);
    add(f, {happyEye({0.36f, 0.54f}), happyEye({0.64f, 0.54f}), smile({0.5f, 0.58f}, 0.22f),
            {disc({0.26f, 0.66f}, 0.06f), kCheek}, {disc({0.74f, 0.66f}, 0.06f), kCheek},
            {poly({{0.22f, 0.30f}, {0.20f, 0.08f}, {0.36f, 0.19f}, {0.50f, 0.03f}, {0.64f, 0.19f}, {0.80f, 0.08f}, {0.78f, 0.30f}}), gold},
            {rounded(0.22f, 0.24f, 0.78f, 0.31f, 0.02f), goldLight},
            {disc({0.50f, 0.17f}, 0.035f), Color::hex(0xFF4D5E)},
            {disc({0.20f, 0.08f}, 0.03f), goldLight}, {disc({0.50f, 0.03f}, 0.03f), goldLight},
            {disc({0.80f, 0.08f}, 0.03f), goldLight}});
    r["crown"] = f;
  }
  {
    auto f = head(kYellow, kYellowRim);
    const Color glass = Color::hex(0x1E2233), glint = Color(1, 1, 1, 0.7f);
    // The bar joins the lenses, and the glints must follow both or the glass would hide them. The
    // mouth's arc, 120 to 215, is not centred on 180, which makes the smile lopsided.
    add(f, {{rounded(0.17f, 0.34f, 0.47f, 0.52f, 0.07f), glass},
            {rounded(0.53f, 0.34f, 0.83f, 0.52f, 0.07f), glass},
            {stroke({{0.12f, 0.37f}, {0.88f, 0.37f}}, 0.04f), glass},
            {stroke({{0.22f, 0.39f}, {0.30f, 0.39f}}, 0.03f), glint},
            {stroke({{0.58f, 0.39f}, {0.66f, 0.39f}}, 0.03f), glint},
            {arc({0.44f, 0.50f}, 0.21f, 0.255f, 120, 215), kInk}});
    r["cool"] = f;
  }
  return r;
}


}  // namespace

int EmojiFaces::get(const std::string& name) {
  static std::map<std::string, int> ids;
  // A remembered id counts only while UiTextures still has its texture; otherwise the face is
  // painted again below.
  if (auto it = ids.find(name); it != ids.end() && UiTextures::get(it->second)) return it->second;
  // Built once, on the first request that the ids cannot answer, and reused for every later face.
  static const auto all = recipes();
  auto rec = all.find(name);
  if (rec == all.end()) {
    static std::set<std::string> reported;
    // insert() reports true only for a new name, so a label asking again and again logs once.
    if (reported.insert(name).second) Log::error("EmojiFaces: no face named '" + name + "'; drawing a plain rect");
    return 0;
  }
  int id = UiTextures::add(paint::paint(rec->second, EmojiFaces::kSize, Compose::Over));
  // Assignment replaces an outdated id, where insert() would keep the old one.
  ids[name] = id;
  return id;
}

const std::vector<std::string>& EmojiFaces::hitFaces() {
  // A name without a recipe would show as a plain rect, so rename a face here and in recipes()
  // together.
  static const std::vector<std::string> v{"dizzy", "angry", "ouch"};
  return v;
}
const std::vector<std::string>& EmojiFaces::cheerFaces() {
  static const std::vector<std::string> v{"happy", "laugh", "wink"};
  return v;
}
const std::vector<std::string>& EmojiFaces::winFaces() {
  static const std::vector<std::string> v{"stars", "crown", "cool"};
  return v;
}

}  // namespace flurry
