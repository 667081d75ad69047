#include "scenes/level_builder.h"

#include <algorithm>
#include <cmath>

#include "flow/level_complete_anim.h"
#include "flow/level_complete_anim1.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/spline.h"
#include "race/ball_trigger.h"
#include "race/eliminater.h"
#include "race/finish_line.h"
#include "race/finishtrigger.h"
#include "race/see_through.h"
#include "race/stairs.h"
#include "scenes/hazard_builder.h"
#include "scenes/ride_builder.h"
#include "state/color_placer.h"
#include "state/level_behaiour.h"
#include "state/levels_number_manager.h"
#include "state/start_point.h"
#include "scenes/scene_parts.h"

namespace flurry {

namespace {

using scenes::block;
using scenes::node;
using B = LevelBuilder;

// The yard's look: icy slabs, white snow tiles, candy fences, lanes in their racers' colours
// (stair 0 bot 0 blue, stair 1 the player red, stair 2 bot 1 green, stair 3 bot 2 yellow).
const Color kIce = Color::hex(0x8EC0EA), kSnow = Color::hex(0xF9FBFF), kSnowAlt = Color::hex(0xEFF5FC);
const Color kFence = Color::hex(0xFF9AAE), kPost = Color::hex(0xFFFFFF), kGold = Color::hex(0xFFD35C);
const Color kLane[4] = {Color::hex(0x4B8BE8), Color::hex(0xE8574B), Color::hex(0x5BC46A), Color::hex(0xF2B33D)};
const Color kPastel[5] = {Color::hex(0xFF9AAE), Color::hex(0x9AD0FF), Color::hex(0xB8E986), Color::hex(0xFFD35C),
                          Color::hex(0xC9A7F5)};

constexpr float kSlabDepth = 1.6f;
constexpr float kFenceHeight = 1.2f;
constexpr float kFirstEntry = 2.4f;  // room for the start line on stage 0
constexpr float kEntry = 1.0f;       // landing in front of the tiles of later stages
constexpr float kApron = 1.6f;       // room between the tiles and the gate for the bots' approach

Color lighter(Color c, float t) { return Color::Lerp(c, Color::white(), t); }




// Every solid of a layout stands still once built, except a ramp's growing surface.
BoxCollider* solid(GameObject* g, bool walkable, bool fixedInPlace = true) {
  auto* c = g->AddComponent<BoxCollider>();
  c->walkable = walkable;
  c->isStatic = fixedInPlace;
  return c;
}

// A trigger box given in world-sized units on an object whose own scale is `scale`.
BoxCollider* triggerBox(GameObject* g, Vector3 worldCenter, Vector3 worldSize) {
  Vector3 s = g->transform()->localScale;
  auto* c = g->AddComponent<BoxCollider>();
  c->isTrigger = true;
  c->isStatic = true;
  c->center = {worldCenter.x / s.x, worldCenter.y / s.y, worldCenter.z / s.z};
  c->size = {worldSize.x / s.x, worldSize.y / s.y, worldSize.z / s.z};
  return c;
}

// An invisible solid wall (the fences' collision), never part of the walkable ground.
void wall(Transform* parent, Vector3 centre, Vector3 size) {
  GameObject* g = node("Wall", parent, centre);
  g->transform()->localScale = size;
  solid(g, false);
}

// Posts and a rail along x or z from a to b (parent-local, on the ground), with its wall.
void fenceRun(Transform* parent, Vector3 a, Vector3 b, bool withWall = true) {
  Vector3 d = b - a;
  float len = d.magnitude();
  if (len < 0.05f) return;
  bool alongZ = std::fabs(d.z) > std::fabs(d.x);
  int posts = std::max(1, int(std::ceil(len / 1.5f)));
  for (int i = 0; i <= posts; ++i)
    block("Post", parent, Vector3::Lerp(a, b, float(i) / float(posts)) + Vector3{0, 0.35f, 0}, {0.16f, 0.7f, 0.16f}, kPost);
  Vector3 mid = (a + b) * 0.5f;
  block("Rail", parent, mid + Vector3{0, 0.62f, 0}, alongZ ? Vector3{0.1f, 0.12f, len} : Vector3{len, 0.12f, 0.1f}, kFence);
  if (withWall)
    wall(parent, mid + Vector3{0, kFenceHeight * 0.5f, 0}, alongZ ? Vector3{0.2f, kFenceHeight, len} : Vector3{len, kFenceHeight, 0.2f});
}

// A fence across an edge at z, with openings for the four lanes.
void laneEdgeFence(Transform* parent, float z, float width) {
  float x = -width * 0.5f;
  for (int i = 0; i <= 4; ++i) {
    float openingStart = i < 4 ? B::laneX(i) - B::kLaneWidth * 0.5f : width * 0.5f;
    if (openingStart - x > 0.05f) {
      // Short stubs between lanes are a single post with the wall behind it.
      if (openingStart - x < 0.5f) {
        block("Post", parent, {(x + openingStart) * 0.5f, 0.35f, z}, {0.16f, 0.7f, 0.16f}, kPost);
        wall(parent, {(x + openingStart) * 0.5f, kFenceHeight * 0.5f, z}, {openingStart - x, kFenceHeight, 0.2f});
      } else {
        fenceRun(parent, {x, 0, z}, {openingStart, 0, z});
      }
    }
    if (i < 4) x = B::laneX(i) + B::kLaneWidth * 0.5f;
  }
}

void platform(Transform* parent, float width, float length) {
  // The slab is drawn without its top: the lip always covers it.
  GameObject* slab = block("Platform", parent, {0, -kSlabDepth * 0.5f, length * 0.5f}, {width, kSlabDepth, length}, kIce,
                           PrimitiveShape::OpenBox);
  solid(slab, true);
  // A soft snow lip over the top, a little wider than the slab.
  block("Lip", parent, {0, -0.02f, length * 0.5f}, {width + 0.12f, 0.08f, length + 0.12f}, lighter(kIce, 0.55f));
}

void tiles(Transform* stage, const StageSetup& s, float entry, int stageIndex) {
  GameObject* group = node("Tiles", stage, {0, 0, entry});
  group->AddComponent<ColorPlacer>();
  const float k = B::kTile, shrink = 0.92f;
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.cols; ++c) {
      float x = (float(c) - float(s.cols - 1) * 0.5f) * k;
      GameObject* tile = block("Tile", group->transform(), {x, -0.03f, (float(r) + 0.5f) * k}, {k * shrink, 0.14f, k * shrink},
                               (r + c + stageIndex) % 2 ? kSnow : kSnowAlt);
      tile->tag = "cude";
      // The solid top carries the snow flag: the trail's ray starts inside the pick-up trigger
      // and never sees it, but it meets this box.
      auto* ground = solid(tile, true);
      ground->snow = true;
      ground->size = {1.0f / shrink, 1.0f, 1.0f / shrink};
      triggerBox(tile, {0, 0.55f, 0}, {k, 1.2f, k});
    }
}

void sideFences(Transform* parent, float width, float length, float zFrom = 0.0f) {
  for (float side : {-1.0f, 1.0f}) {
    float x = side * (width * 0.5f - 0.08f);
    fenceRun(parent, {x, 0, zFrom}, {x, 0, length});
  }
}

GameObject* rideSpot(Transform* stair, const GateSetup& gate, int lane) {
  return RideBuilder::build(stair, gate, kLane[lane]);
}

// Invisible walls down both sides of a lane over the gap (in a frame along the slope): a racer
// turning on a ramp or a staircase slides along them instead of dropping into the gap.
void laneWalls(Transform* alongSlope, float slopeLength) {
  for (float side : {-1.0f, 1.0f})
    wall(alongSlope, {side * (B::kLaneWidth * 0.5f + 0.1f), 0.6f, slopeLength * 0.5f}, {0.2f, 1.6f, slopeLength});
}

void stair(Eliminater* gate, int lane, const StageSetup& s) {
  const GateSetup& gs = s.gate;
  GameObject* g = node("Stair" + std::to_string(lane), gate->transform(), {B::laneX(lane), 0, 0});
  auto* st = g->AddComponent<Stairs>();
  st->isForPlayer = lane == 1;
  st->gate = gate;
  GameObject* looks = node("Looks", g->transform());
  const Color laneColor = kLane[lane];

  // Staircase: steps of at most kMaxStepRise over the gap.
  GameObject* staircase = node("Staircase", looks->transform());
  staircase->AddComponent<SeeThrough>();
  GameObject* rails = node("Rails", staircase->transform());
  GameObject* steps = node("Steps", staircase->transform());
  st->stairs = staircase->transform();
  const int n = std::max(2, int(std::ceil(gs.rise / B::kMaxStepRise - 1e-4f)));
  const float rise = gs.rise / float(n), run = gs.length / float(n), h = 0.35f;
  for (int j = 0; j < n; ++j) {
    float top = rise * float(j + 1);
    GameObject* step = block("Step" + std::to_string(j), steps->transform(), {0, top - h * 0.5f, (float(j) + 0.5f) * run},
                             {B::kLaneWidth, h, run}, j % 2 ? lighter(laneColor, 0.75f) : lighter(laneColor, 0.35f));
    solid(step, true);
    GameObject* marker = node("Marker", step->transform());
    if (j == 0) {
      // The foot: on the stage in front of the first step.
      marker->transform()->localPosition = {0, (0.0f - (top - h * 0.5f)) / h, (-0.4f - 0.5f * run) / run};
      st->othstep = marker;
    } else {
      marker->transform()->localPosition = {0, 0.5f, 0};
    }
    if (j == n - 1) {
      st->nthstep = marker;
      step->tag = "nth";
      triggerBox(step, {0, h * 0.5f + 0.8f, 0}, {B::kLaneWidth, 1.6f, run});
    }
  }
  const Quaternion slope = Quaternion::LookRotation({0, gs.rise, gs.length});
  const float slopeLength = std::sqrt(gs.rise * gs.rise + gs.length * gs.length);
  GameObject* stairWalls = node("Walls", rails->transform());
  stairWalls->transform()->localRotation = slope;
  laneWalls(stairWalls->transform(), slopeLength);
  for (float side : {-1.0f, 1.0f}) {
    GameObject* rail = block("Rail", rails->transform(), Vector3{side * 0.74f, 0.75f, 0} + slope * Vector3{0, 0, slopeLength * 0.5f},
                             {0.08f, 0.08f, slopeLength}, kPost);
    rail->transform()->localRotation = slope;
  }

  // Ramp: the guide rails show the ramp to come; the body grows along its local z.
  GameObject* ramp = node("Ramp", looks->transform());
  st->fillers = ramp->transform();
  GameObject* guide = node("Guide", ramp->transform());
  guide->transform()->localRotation = slope;
  for (float side : {-1.0f, 1.0f})
    block("Rail", guide->transform(), {side * 0.74f, 0.05f, slopeLength * 0.5f}, {0.1f, 0.14f, slopeLength}, lighter(laneColor, 0.2f));
  laneWalls(guide->transform(), slopeLength);
  GameObject* body = node("FillerBody", ramp->transform());
  body->transform()->localRotation = slope;
  body->transform()->localScale = {1, 1, gs.fill};
  GameObject* surface = block("Surface", body->transform(), {0, -0.15f, slopeLength * 0.5f}, {B::kLaneWidth, 0.3f, slopeLength},
                              lighter(laneColor, 0.5f));
  solid(surface, true, false);
  GameObject* tip = node("Tip", body->transform(), {0, 0, slopeLength});
  // The filler's origin lies on the ramp's surface (its box stands on it): a bot glides to the
  // origin, so it walks up the ramp instead of floating above it.
  GameObject* filler = node("FillerCollider", tip->transform(), {0, 0, -0.25f});
  filler->tag = "SnowFiller";
  auto* fc = filler->AddComponent<BoxCollider>();
  fc->center = {0, 0.8f, 0};
  fc->size = {B::kLaneWidth, 1.6f, 0.5f};
  st->fillerScalerParent = body->transform();
  st->FillerCollider = fc;

  if (gs.ride.kind != RideKind::None && (gs.ride.allLanes || lane == 1)) {
    GameObject* spotObj = rideSpot(g->transform(), gs, lane);
    if (!spotObj) return;
    st->rideKind = gs.ride.kind;
    st->liftManager = spotObj->GetComponent<LiftManager>();
    st->rideManager = spotObj->GetComponent<RideManager>();
    st->slideManager = spotObj->GetComponent<SlideManager>();
  }
}

void gateArch(Transform* gate, float width, int stageIndex) {
  const Color c = kPastel[size_t(stageIndex) % 5];
  // The arch stands right over the ramps' feet: it turns see-through while it hides the player.
  GameObject* arch = node("Arch", gate);
  arch->AddComponent<SeeThrough>();
  Transform* a = arch->transform();
  for (float side : {-1.0f, 1.0f})
    block("ArchPost", a, {side * (width * 0.5f - 0.15f), 1.4f, -0.2f}, {0.3f, 1.4f, 0.3f}, c, PrimitiveShape::Cylinder);
  block("ArchBeam", a, {0, 2.85f, -0.2f}, {width - 0.1f, 0.3f, 0.3f}, c);
  for (int i = 0; i < 4; ++i)
    block("Flag", a, {B::laneX(i), 2.45f, -0.2f}, {0.5f, 0.5f, 0.06f}, kLane[i]);
}

struct Stage {
  float z = 0, y = 0, length = 0, width = 0;
};

void stage(Transform* layout, const LevelSetup& setup, int k, const Stage& at) {
  const StageSetup& s = setup.stages[size_t(k)];
  GameObject* st = node("Stage" + std::to_string(k), layout, {0, at.y, at.z});
  Transform* t = st->transform();
  const float entry = k == 0 ? kFirstEntry : kEntry;
  platform(t, at.width, at.length);
  tiles(t, s, entry, k);
  GameObject* fences = node("Fences", t);
  sideFences(fences->transform(), at.width, at.length);
  if (k == 0) fenceRun(fences->transform(), {-at.width * 0.5f, 0, 0.05f}, {at.width * 0.5f, 0, 0.05f});
  else laneEdgeFence(fences->transform(), 0.05f, at.width);
  laneEdgeFence(fences->transform(), at.length - 0.05f, at.width);

  GameObject* gate = node("Gate", t, {0, 0, at.length});
  auto* el = gate->AddComponent<Eliminater>();
  el->type = s.gate.type;
  for (int lane = 0; lane < 4; ++lane) stair(el, lane, s);
  gateArch(gate->transform(), at.width, k);

  // Leaving this on its far side advances the player's stage. A ramp gate does that already
  // when the player's own ramp fills (the player then counts the next gate, so leaving this one
  // changes nothing); the trigger is there for a player who crosses on another racer's ramp.
  GameObject* gt = node("GateTrigger", t, {0, s.gate.rise * 0.5f + 0.5f, at.length + s.gate.length * 0.5f});
  gt->tag = "gate";
  auto* gc = gt->AddComponent<BoxCollider>();
  gc->isTrigger = true;
  gc->size = {at.width, s.gate.rise + 3.0f, s.gate.length};

  for (const HazardSetup& h : s.hazards) node("Hazard " + h.kind, t, {h.x, 0, h.z});

  if (k == 0) {
    GameObject* starts = node("Starts", t);
    auto* sp = starts->AddComponent<StartPoint>();
    // Player on lane 1, the bots on the lanes of their stairs.
    const int laneOf[4] = {1, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
      Vector2 p = setup.starts.size() == 4 ? setup.starts[size_t(i)] : Vector2{B::laneX(laneOf[i]), 1.2f};
      GameObject* g = node("Start" + std::to_string(i), starts->transform(), {p.x, 0, p.y});
      sp->startPositions.push_back(g->transform());
    }
  }
}

// What lies beside the course, out to the edges of a wide window: a snow plain far below the
// platforms, snowy hills resting on it and snow-capped firs between them, in the course's own
// whites, ice blues and pastels. Looks only: nothing here has a collider.
void scenery(Transform* layout, float totalLength, float top) {
  GameObject* sc = node("Scenery", layout);
  Transform* t = sc->transform();
  const float ground = -14.0f;
  node("SnowField", t, {0, ground, 0})->AddComponent<GroundPlane>();
  for (int i = 0; i < 8; ++i) {
    float side = i % 2 == 0 ? -1.0f : 1.0f;
    float z = float(i / 2) * totalLength / 3.5f - 6.0f;
    float s = 14.0f + float((i * 7) % 3) * 4.0f;
    block("Hill", t, {side * (26.0f + float((i * 5) % 3) * 5.0f), -16.0f + top * float(i / 2) / 4.0f, z},
          {s * 1.8f, s, s * 1.5f}, Color::hex(i % 3 == 0 ? 0xDCEBF7 : 0xF1F6FC), PrimitiveShape::Sphere);
  }
  // A second, lower row of hills farther out, seen only in a wide view.
  for (int i = 0; i < 8; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float z = float(i / 2) * totalLength / 3.0f + 8.0f;
    const float s = 16.0f + float((i * 3) % 4) * 3.0f;
    block("FarHill", t, {side * (62.0f + float((i * 7) % 3) * 8.0f), ground, z}, {s * 2.0f, s * 0.9f, s * 1.6f},
          Color::hex(i % 2 == 0 ? 0xE4EEF9 : 0xF4F8FD), PrimitiveShape::Sphere);
  }
  // Firs in small groups on the field: a trunk, a dark green body and a snow cap.
  const Color fir[3] = {Color::hex(0x3E8E6E), Color::hex(0x4FA07C), Color::hex(0x357A62)};
  for (int i = 0; i < 14; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float x = side * (17.0f + float((i * 11) % 5) * 6.0f);
    const float z = float(i / 2) * totalLength / 6.0f + float((i * 13) % 7) - 2.0f;
    const float h = 5.0f + float((i * 5) % 3) * 1.5f;
    GameObject* tree = node("Fir", t, {x, ground, z});
    Transform* tt = tree->transform();
    block("Trunk", tt, {0, 0.8f, 0}, {0.7f, 0.8f, 0.7f}, Color::hex(0x9A6B4F), PrimitiveShape::Cylinder);
    block("Body", tt, {0, 1.6f + h * 0.5f, 0}, {h * 0.55f, h * 0.5f, h * 0.55f}, fir[i % 3], PrimitiveShape::Capsule);
    block("Cap", tt, {0, 1.6f + h * 0.9f, 0}, {h * 0.42f, h * 0.22f, h * 0.42f}, kSnow, PrimitiveShape::Sphere);
  }
}

void gorilla(Transform* parent, Vector3 at, GameObject*& out) {
  GameObject* g = node("Gorilla", parent, at);
  const Color fur = Color::hex(0x4A4552), face = Color::hex(0x9C8C86);
  block("Floe", g->transform(), {0, -0.3f, 0.2f}, {4.4f, 0.6f, 3.6f}, kIce);
  block("Snow", g->transform(), {0, 0.02f, 0.2f}, {4.5f, 0.08f, 3.7f}, lighter(kIce, 0.55f));
  block("Body", g->transform(), {0, 1.6f, 0}, {2.6f, 3.0f, 2.0f}, fur, PrimitiveShape::Sphere);
  block("Head", g->transform(), {0, 3.5f, -0.2f}, {1.5f, 1.4f, 1.4f}, fur, PrimitiveShape::Sphere);
  block("Face", g->transform(), {0, 3.4f, -0.75f}, {0.95f, 0.8f, 0.4f}, face, PrimitiveShape::Sphere);
  for (float side : {-1.0f, 1.0f}) {
    block("Eye", g->transform(), {side * 0.22f, 3.6f, -0.95f}, {0.16f, 0.16f, 0.1f}, Color::white(), PrimitiveShape::Sphere);
    block("Arm", g->transform(), {side * 1.5f, 1.3f, -0.3f}, {0.7f, 1.4f, 0.7f}, fur, PrimitiveShape::Capsule);
  }
  GameObject* hit = node("BallTrigger", g->transform(), {0, 1.2f, -0.6f});
  hit->AddComponent<Ball_trigger>();
  auto* c = hit->AddComponent<BoxCollider>();
  c->isTrigger = true;
  c->size = {2.6f, 2.4f, 1.4f};
  out = g;
}

void finishAndEnd(Transform* layout, const LevelSetup& setup, const Stage& at) {
  GameObject* fin = node("Finish", layout, {0, at.y, at.z});
  Transform* ft = fin->transform();
  const float len = setup.finishLength, width = at.width;
  platform(ft, width, len);
  GameObject* fences = node("Fences", ft);
  sideFences(fences->transform(), width, len);
  laneEdgeFence(fences->transform(), 0.05f, width);
  // The far end leaves a chute open for the win ball; a wall keeps racers out of it.
  const float chuteHalf = 0.9f;
  fenceRun(fences->transform(), {-width * 0.5f, 0, len - 0.05f}, {-chuteHalf, 0, len - 0.05f});
  fenceRun(fences->transform(), {chuteHalf, 0, len - 0.05f}, {width * 0.5f, 0, len - 0.05f});
  wall(fences->transform(), {0, kFenceHeight * 0.5f, len - 0.05f}, {chuteHalf * 2.0f, kFenceHeight, 0.2f});

  // Where the last climb or ride ends: the top of the last gate's lanes and the landing.
  GameObject* trig = node("FinishTrigger", ft, {0, 1.0f, 0.5f});
  auto* tc = trig->AddComponent<BoxCollider>();
  tc->isTrigger = true;
  tc->size = {width, 4.0f, 4.0f};
  if (setup.boss) trig->AddComponent<finishtrigger>();
  else trig->tag = "Finish";

  // The arch with its chequered banner; the win walk passes under it, so it turns see-through
  // while it hides the player.
  const float archZ = 3.2f;
  GameObject* finishArch = node("Arch", ft);
  finishArch->AddComponent<SeeThrough>();
  Transform* fa = finishArch->transform();
  for (float side : {-1.0f, 1.0f})
    block("ArchPost", fa, {side * (width * 0.5f - 0.3f), 1.5f, archZ}, {0.35f, 1.5f, 0.35f}, kGold, PrimitiveShape::Cylinder);
  block("Banner", fa, {0, 3.0f, archZ}, {width - 0.6f, 0.7f, 0.2f}, Color::hex(0xE8574B));
  const int checks = int((width - 1.0f) / 0.8f);
  for (int i = 0; i < checks; ++i)
    block("Check", fa, {(float(i) - float(checks - 1) * 0.5f) * 0.8f, 3.0f, archZ - 0.12f}, {0.4f, 0.35f, 0.05f},
          i % 2 ? Color::white() : Color::hex(0x2B2B3A));

  // The end: the player kicks the ball from the end marker down a chute of pastel arches.
  GameObject* end = node("LevelEnd", ft);
  GameObject* endPos = node("PlayerEndPos", end->transform(), {0, 0, len - 1.4f});
  block("Spot", endPos->transform(), {0, 0.02f, 0}, {1.0f, 0.03f, 1.0f}, kGold, PrimitiveShape::Cylinder);
  const float drop = 2.0f, chuteLen = setup.endLength;
  const Vector3 origin = ft->position();
  auto chuteY = [&](float f) { return -drop * f; };
  GameObject* chute = node("Chute", end->transform(), {0, 0, len});
  const Quaternion chuteSlope = Quaternion::LookRotation({0, -drop, chuteLen});
  const float chuteSlopeLen = std::sqrt(drop * drop + chuteLen * chuteLen);
  GameObject* lane = block("Lane", chute->transform(), chuteSlope * Vector3{0, 0, chuteSlopeLen * 0.5f} + Vector3{0, -0.1f, 0},
                           {chuteHalf * 2.0f, 0.2f, chuteSlopeLen}, kSnow);
  lane->transform()->localRotation = chuteSlope;
  for (float side : {-1.0f, 1.0f}) {
    GameObject* rim = block("Rim", chute->transform(), chuteSlope * Vector3{0, 0, chuteSlopeLen * 0.5f} + Vector3{side * chuteHalf, 0.1f, 0},
                            {0.14f, 0.3f, chuteSlopeLen}, kFence);
    rim->transform()->localRotation = chuteSlope;
  }
  GameObject* pathObj = node("EndPath", end->transform());
  auto* path = pathObj->AddComponent<SplineComputer>();
  const Vector3 kick = origin + Vector3{0, 0.5f, len - 0.6f};
  path->points = {kick, origin + Vector3{0, 0.5f, len + 0.5f}};
  for (int i = 1; i <= 4; ++i) {
    float f = float(i) / 4.0f;
    path->points.push_back(origin + Vector3{0, 0.5f + chuteY(f), len + chuteLen * f});
  }
  SplineTriggerGroup markers;
  markers.name = "Markers";
  std::vector<Ref<GameObject>> confetti;
  for (int i = 0; i < setup.endMarkers; ++i) {
    float f = (float(i) + 1.0f) / (float(setup.endMarkers) + 1.0f);
    markers.AddTrigger(0.12 + 0.85 * double(f), "Marker" + std::to_string(i));
    const Color c = kPastel[size_t(i) % 5];
    Vector3 at2 = Vector3{0, chuteY(f), len + chuteLen * f};
    GameObject* arch = node("Marker" + std::to_string(i), end->transform(), at2);
    for (float side : {-1.0f, 1.0f})
      block("Post", arch->transform(), {side * (chuteHalf + 0.1f), 0.7f, 0}, {0.16f, 0.7f, 0.16f}, c, PrimitiveShape::Cylinder);
    block("Top", arch->transform(), {0, 1.45f, 0}, {chuteHalf * 2.0f + 0.4f, 0.2f, 0.2f}, c);
    GameObject* spot = block("Confetti", arch->transform(), {0, 1.7f, 0}, {0.3f, 0.3f, 0.3f}, c, PrimitiveShape::Sphere);
    confetti.push_back(spot);
  }
  path->triggerGroups.push_back(std::move(markers));

  if (setup.boss) {
    auto* anim = end->AddComponent<LevelCompleteAnim1>();
    anim->splinePath = path;
    anim->playerEndPos = endPos;
    GameObject* g = nullptr;
    gorilla(end->transform(), {0, -drop, len + chuteLen + 1.2f}, g);
    anim->Gorilla_Monster = g;
  } else {
    auto* anim = end->AddComponent<LevelCompleteAnim>();
    anim->splinePath = path;
    anim->playerEndPos = endPos;
    anim->particlesystem = confetti;
    GameObject* line = node("FinishLine", end->transform(), {0, -drop + 0.5f, len + chuteLen - 0.5f});
    auto* fl = line->AddComponent<FinishLine>();
    auto* lc = line->AddComponent<BoxCollider>();
    lc->isTrigger = true;
    lc->size = {chuteHalf * 2.0f, 2.0f, 1.0f};
    for (float side : {-1.0f, 1.0f})
      fl->particlesystem.push_back(block("Confetti", line->transform(), {side * 1.4f, 0.8f, 0}, {0.4f, 0.4f, 0.4f},
                                         side < 0 ? kPastel[0] : kPastel[1], PrimitiveShape::Sphere));
  }
}
}  // namespace

LevelSetup LevelBuilder::fallback() {
  LevelSetup s;
  s.file = "(fallback)";
  s.stages.push_back(StageSetup{});
  return s;
}

GameObject* LevelBuilder::build(const LevelSetup& setup, const std::string& name, Transform* parent) {
  LevelSetup use = setup.stages.empty() ? fallback() : setup;
  Engine& engine = Engine::current();
  engine.beginDeferAwake();
  GameObject* root = GameObject::create(name, parent);
  Transform* layout = root->transform();
  Stage at;
  for (int k = 0; k < int(use.stages.size()); ++k) {
    const StageSetup& s = use.stages[size_t(k)];
    at.width = float(s.cols) * kTile + 1.2f;
    at.length = (k == 0 ? kFirstEntry : kEntry) + float(s.rows) * kTile + kApron;
    stage(layout, use, k, at);
    at.z += at.length + s.gate.length;
    at.y += s.gate.rise;
  }
  finishAndEnd(layout, use, at);
  scenery(layout, at.z + use.finishLength + use.endLength, at.y);
  HazardBuilder::build(layout, use);
  // Added last so it is the layout's own component after the transform, as a scene would have it.
  auto* behaviour = root->AddComponent<LevelBehaiour>();
  behaviour->botPaceFrom = use.botPaceFrom;
  behaviour->botPaceTo = use.botPaceTo;
  behaviour->botTilesFrom = use.botTilesFrom;
  behaviour->botTilesTo = use.botTilesTo;
  engine.endDeferAwake();
  return root;
}

GameObject* LevelBuilder::buildFile(const std::string& file, const std::string& name, Transform* parent) {
  auto setup = readLevelFile(LevelsNumberManager::levelsDir() + "/" + file);
  return build(setup ? *setup : fallback(), name, parent);
}

}  // namespace flurry
