#include "scenes/hazard_builder.h"

#include <algorithm>
#include <cmath>

#include "extras/rewarded_points.h"
#include "extras/rv_point.h"
#include "platform/audio_clips.h"
#include "platform/audio_source.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/tween.h"
#include "race/add_materials.h"
#include "race/arrow_indicator_tween.h"
#include "race/death_enemey.h"
#include "race/lightning.h"
#include "race/obstacle.h"
#include "race/obstacle_wall.h"
#include "race/water_tween.h"
#include "scenes/level_builder.h"
#include "scenes/scene_parts.h"

namespace flurry {

namespace {

using scenes::block;
using scenes::node;
using B = LevelBuilder;

constexpr float kPi = 3.14159265f;
constexpr float kApron = 1.6f;      // the level builder's room between tiles and gate
constexpr float kChuteHalf = 0.9f;  // half the end chute's width, as the level builder makes it

// Candy hazards on the snow: red and white stripes read as "keep off" at a glance.
const Color kRed = Color::hex(0xE8574B), kWhite = Color::hex(0xFFFFFF), kWood = Color::hex(0x9C6B4A);
const Color kIceBlue = Color::hex(0xBFE6FF), kCrystal = Color::hex(0x8FD8F0), kCoal = Color::hex(0x2B2B3A);
const Color kCarrot = Color::hex(0xF28C28), kCloud = Color::hex(0x6E7688), kBolt = Color::hex(0xFFE45C);
const Color kPlayerLane = Color::hex(0xE8574B);



Color lighter(Color c) { return Color::Lerp(c, Color::white(), 0.2f); }

struct StageShape {
  int index = 0;
  float width = 0, length = 0, fieldHalf = 0;
};

// A looping tween on a 0..1 phase that dies with `owner`.
void loop(GameObject* owner, float period, std::function<void(float)> at) {
  Tween::value(0.0f, 1.0f, period, std::move(at), owner).setEase(Ease::Linear).setLoops(-1, LoopType::Restart);
}

// A snow log with candy rings, rolling from side to side across the stage at the spot's z.
void roller(GameObject* spot, const HazardSetup& h, const StageShape& st) {
  const float radius = 0.45f, amp = std::max(0.8f, st.fieldHalf - 0.5f);
  GameObject* r = block("Roller", spot->transform(), {0, radius + 0.04f, 0}, {radius * 2, 0.8f, radius * 2}, kWhite,
                        PrimitiveShape::Cylinder);
  r->tag = "Obstacle";
  auto* c = r->AddComponent<CapsuleCollider>();
  c->isTrigger = true;
  c->height = 2.0f;
  for (float y : {-0.7f, 0.0f, 0.7f})
    block("Ring", r->transform(), {0, y, 0}, {1.04f, 0.12f, 1.04f}, kRed, PrimitiveShape::Cylinder);
  for (float y : {-0.35f, 0.35f})
    block("Knot", r->transform(), {0.5f, y, 0}, {0.16f, 0.16f, 0.16f}, kWood, PrimitiveShape::Sphere);
  // Starts where the file put it and swings through the whole stage width on a cosine.
  const float phase = std::acos(std::clamp(-h.x / amp, -1.0f, 1.0f)) / (2 * kPi);
  Transform* t = r->transform();
  const float spotX = h.x;
  loop(r, 2.0f * amp / 1.2f, [t, amp, phase, spotX, radius](float f) {
    const float x = -amp * std::cos(2 * kPi * (f + phase));
    t->localPosition.x = x - spotX;
    t->localRotation = Quaternion::Euler(0, 0, -x / radius * 180.0f / kPi) * Quaternion::Euler(90, 0, 0);
  });
}

// A big snowball on a pole, swinging across the stage from a beam over it.
void swing(GameObject* spot, const HazardSetup& h, const StageShape& st) {
  Transform* s = spot->transform();
  const float beamY = 3.5f, armLength = 2.7f;
  GameObject* frame = node("Frame", s);
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (st.width * 0.5f + 0.2f) - h.x;
    block("Post", frame->transform(), {x, (beamY - 1.6f) * 0.5f, 0}, {0.25f, (beamY + 1.6f) * 0.5f, 0.25f}, kRed,
          PrimitiveShape::Cylinder);
    block("Cap", frame->transform(), {x, beamY + 0.05f, 0}, {0.4f, 0.4f, 0.4f}, kWhite, PrimitiveShape::Sphere);
  }
  const float span = st.width + 0.4f;
  block("Beam", frame->transform(), {-h.x, beamY, 0}, {span, 0.22f, 0.22f}, kWhite);
  for (int i = 0; i < int(span / 0.8f); i += 2)
    block("Stripe", frame->transform(), {-h.x - span * 0.5f + 0.4f + float(i) * 0.8f, beamY, 0}, {0.4f, 0.24f, 0.24f}, kRed);
  GameObject* pivot = node("Pivot", s, {0, beamY, 0});
  block("Arm", pivot->transform(), {0, -armLength * 0.5f, 0}, {0.1f, armLength * 0.5f, 0.1f}, kWood, PrimitiveShape::Cylinder);
  GameObject* head = block("Head", pivot->transform(), {0, -armLength, 0}, {1.1f, 1.1f, 1.1f}, kWhite, PrimitiveShape::Sphere);
  head->tag = "Obstacle";
  head->AddComponent<SphereCollider>()->isTrigger = true;
  block("Band", head->transform(), {0, 0, 0}, {1.04f, 0.2f, 1.04f}, kRed, PrimitiveShape::Sphere);
  Transform* p = pivot->transform();
  Tween::value(-50.0f, 50.0f, 1.3f, [p](float a) { p->localRotation = Quaternion::Euler(0, 0, a); }, pivot)
      .setEase(Ease::InOutSine)
      .setLoops(-1, LoopType::Yoyo);
}

// A candy bar turning round a short post; the post is solid and the bots route round it.
void sweeper(GameObject* spot, const HazardSetup& h, const StageShape& st) {
  Transform* s = spot->transform();
  const float reach = std::clamp(st.fieldHalf + 0.3f - std::fabs(h.x), 0.9f, 1.8f);
  GameObject* post = block("Post", s, {0, 0.5f, 0}, {0.4f, 0.5f, 0.4f}, kWhite, PrimitiveShape::Cylinder);
  post->AddComponent<BoxCollider>()->size = {1.0f, 2.0f, 1.0f};
  post->AddComponent<NavMeshObstacle>()->size = {1.0f, 2.0f, 1.0f};
  block("Top", s, {0, 1.05f, 0}, {0.5f, 0.5f, 0.5f}, kRed, PrimitiveShape::Sphere);
  GameObject* hub = node("Hub", s, {0, 0.55f, 0});
  GameObject* bar = block("Bar", hub->transform(), {reach * 0.5f, 0, 0}, {reach, 0.26f, 0.26f}, kRed);
  bar->tag = "Obstacle";
  bar->AddComponent<BoxCollider>()->isTrigger = true;
  for (int i = 0; i < 3; ++i)
    block("Stripe", bar->transform(), {-0.33f + float(i) * 0.33f, 0, 0}, {0.12f, 1.05f, 1.05f}, kWhite);
  block("Tip", bar->transform(), {0.5f, 0, 0}, {0.45f / reach, 0.45f / 0.26f, 0.45f / 0.26f}, kWhite, PrimitiveShape::Sphere);
  Transform* t = hub->transform();
  loop(hub, 3.6f, [t](float f) { t->localRotation = Quaternion::Euler(0, 360.0f * f, 0); });
}

// A patch of ice crystals that sinks into the snow and shoots up again.
void spikes(GameObject* spot, const HazardSetup&, const StageShape&) {
  Transform* s = spot->transform();
  const float patch = 1.6f, down = -0.7f;
  block("Base", s, {0, 0.055f, 0}, {patch, 0.03f, patch}, Color::hex(0xD7F0FF));
  for (float x : {-0.55f, 0.55f})
    for (float z : {-0.55f, 0.55f})
      block("Warn", s, {x, 0.075f, z}, {0.18f, 0.02f, 0.18f}, kRed, PrimitiveShape::Cylinder, 0.4f);
  GameObject* g = node("Spikes", s, {0, down, 0});
  g->tag = "Obstacle";
  auto* c = g->AddComponent<BoxCollider>();
  c->isTrigger = true;
  c->size = {patch, 0.55f, patch};
  c->center = {0, 0.275f, 0};
  int i = 0;
  for (float x : {-0.5f, 0.0f, 0.5f})
    for (float z : {-0.5f, 0.0f, 0.5f}) {
      const float hgt = 0.45f + 0.12f * float((i * 5) % 3);
      GameObject* k = block("Crystal", g->transform(), {x, hgt * 0.5f, z}, {0.17f, hgt, 0.17f}, i % 2 ? kCrystal : kIceBlue);
      k->transform()->localRotation = Quaternion::Euler(0, 45, 0) * Quaternion::Euler(float(i % 3) * 6.0f - 6.0f, 0, 0);
      ++i;
    }
  Transform* t = g->transform();
  // Down for 2 s, up in 0.3 s, standing 1.3 s, down in 0.4 s.
  loop(g, 4.0f, [t, down](float f) {
    float up = 0.0f;
    if (f >= 0.5f && f < 0.575f) up = (f - 0.5f) / 0.075f;
    else if (f >= 0.575f && f < 0.9f) up = 1.0f;
    else if (f >= 0.9f) up = 1.0f - (f - 0.9f) / 0.1f;
    t->localPosition.y = down * (1.0f - up);
  });
}

GameObject* snowman(Transform* parent, Vector3 at) {
  GameObject* m = node("Snowman", parent, at);
  block("Bottom", m->transform(), {0, 0.28f, 0}, {0.56f, 0.56f, 0.56f}, kWhite, PrimitiveShape::Sphere);
  block("Top", m->transform(), {0, 0.72f, 0}, {0.4f, 0.4f, 0.4f}, kWhite, PrimitiveShape::Sphere);
  block("Nose", m->transform(), {0, 0.72f, -0.22f}, {0.07f, 0.07f, 0.2f}, kCarrot, PrimitiveShape::Sphere);
  for (float side : {-1.0f, 1.0f})
    block("Eye", m->transform(), {side * 0.08f, 0.8f, -0.17f}, {0.06f, 0.06f, 0.04f}, kCoal, PrimitiveShape::Sphere);
  block("Hat", m->transform(), {0, 0.97f, 0}, {0.26f, 0.1f, 0.26f}, kRed, PrimitiveShape::Cylinder);
  return m;
}

// Two snowmen holding a striped bar: while they stand the bots take the long way round.
void blocker(GameObject* spot, const HazardSetup&, const StageShape&) {
  Transform* s = spot->transform();
  auto* nav = spot->AddComponent<NavMeshObstacle>();
  nav->size = {2.0f, 1.2f, 0.7f};
  nav->center = {0, 0.6f, 0};
  GameObject* barrier = node("Barrier", s);
  for (float side : {-1.0f, 1.0f}) snowman(barrier->transform(), {side * 0.8f, 0, 0});
  block("Bar", barrier->transform(), {0, 0.55f, 0}, {1.5f, 0.14f, 0.08f}, kWhite);
  for (float x : {-0.45f, 0.0f, 0.45f})
    block("Stripe", barrier->transform(), {x, 0.55f, -0.005f}, {0.2f, 0.15f, 0.09f}, kRed);
  barrier->SetActive(false);
  auto* ob = spot->AddComponent<Obstacle>();
  ob->meshObstacle = nav;
  ob->look = barrier;
}

float besideX(const HazardSetup& h, const StageShape& st, float out) {
  const float side = h.x < 0.0f ? -1.0f : 1.0f;
  return side * (st.width * 0.5f + out) - h.x;
}

// A dark cloud off the stage's side whose bolt flashes.
void lightning(GameObject* spot, const HazardSetup& h, const StageShape& st) {
  GameObject* cloud = node("Cloud", spot->transform(), {besideX(h, st, 3.0f), 6.0f, 0});
  Transform* c = cloud->transform();
  block("Puff", c, {0, 0, 0}, {2.4f, 1.3f, 1.6f}, kCloud, PrimitiveShape::Sphere);
  block("Puff", c, {-1.0f, -0.2f, 0.2f}, {1.6f, 1.0f, 1.3f}, lighter(kCloud), PrimitiveShape::Sphere);
  block("Puff", c, {1.1f, -0.15f, -0.1f}, {1.7f, 1.1f, 1.2f}, lighter(kCloud), PrimitiveShape::Sphere);
  GameObject* bolt = node("Bolt", c, {0, -0.6f, 0});
  const Vector3 pts[] = {{0, 0, 0}, {-0.5f, -1.3f, 0}, {0.35f, -1.5f, 0}, {-0.3f, -3.0f, 0}, {0.25f, -3.2f, 0}, {-0.2f, -4.6f, 0}};
  for (int i = 0; i + 1 < 6; ++i) {
    Vector3 a = pts[i], b = pts[i + 1], d = b - a;
    GameObject* seg = block("Zig", bolt->transform(), (a + b) * 0.5f, {0.16f, d.magnitude(), 0.16f}, kBolt,
                            PrimitiveShape::Box, 0.0f);
    seg->transform()->localRotation = Quaternion::Euler(0, 0, -std::atan2(d.x, -d.y) * 180.0f / kPi);
  }
  block("Flash", bolt->transform(), {-0.2f, -4.6f, 0}, {0.7f, 0.7f, 0.7f}, Color::hex(0xFFF6B0, 0.6f), PrimitiveShape::Sphere,
        0.0f);
  bolt->SetActive(false);
  cloud->AddComponent<Lightning>()->lightning = bolt;
}

// A frozen pond on a snowy island below the stage's side, its water shimmering.
void pond(GameObject* spot, const HazardSetup& h, const StageShape& st) {
  GameObject* island = node("Island", spot->transform(), {besideX(h, st, 3.6f), -2.2f, 0});
  Transform* t = island->transform();
  block("Snow", t, {0, -0.4f, 0}, {5.0f, 1.2f, 4.2f}, Color::hex(0xF1F6FC), PrimitiveShape::Sphere);
  GameObject* water = block("Water", t, {0, 0.16f, 0}, {3.2f, 0.03f, 2.6f}, Color::hex(0x5FB7E8), PrimitiveShape::Cylinder, 0.5f);
  water->AddComponent<WaterTween>();
  for (float side : {-1.0f, 1.0f})
    block("Rock", t, {side * 1.7f, 0.15f, side * 0.9f}, {0.5f, 0.35f, 0.45f}, Color::hex(0x9AA5B5), PrimitiveShape::Sphere);
}

// A red chevron nudging towards the player's own lane at the gate.
void arrow(Transform* stage, const StageShape& st) {
  GameObject* a = node("Arrow", stage, {B::laneX(1), 0.07f, st.length - kApron - 0.2f});
  for (float side : {-1.0f, 1.0f}) {
    GameObject* bar = block("Stroke", a->transform(), {side * 0.17f, 0, 0}, {0.14f, 0.05f, 0.55f}, kPlayerLane,
                            PrimitiveShape::Box, 0.5f);
    bar->transform()->localRotation = Quaternion::Euler(0, -side * 45.0f, 0);
  }
  a->AddComponent<ArrowIndicatorTween>();
}

// A brick wall of ice across the chute; the intact wall and its loose copy share one layout.
void endWall(Transform* layout, const LevelSetup& setup) {
  Transform* chute = layout->Find("Finish/LevelEnd/Chute");
  if (!chute) return;
  Transform* lane = chute->Find("Lane");
  // The chute slopes down along its length; the wall stands upright on it.
  float slope = -2.0f / setup.endLength;
  if (lane) {
    Vector3 f = lane->localRotation * Vector3::forward();
    if (std::fabs(f.z) > 1e-4f) slope = f.y / f.z;
    // The loose bricks land on the chute instead of dropping out of sight at once.
    lane->gameObject()->AddComponent<BoxCollider>();
  }
  const float z = setup.endLength * 1.5f / float(setup.endMarkers + 1);
  GameObject* w = node("EndWall", chute, {0, slope * z, z});
  auto* trig = w->AddComponent<BoxCollider>();
  trig->isTrigger = true;
  trig->size = {kChuteHalf * 2.0f, 1.8f, 0.8f};
  trig->center = {0, 0.9f, 0};
  GameObject* brick = node("Brick", w->transform());
  GameObject* pieces = node("Pieces", w->transform());
  auto* wall = w->AddComponent<ObstacleWall>();
  const float bw = 0.45f, bh = 0.3f, depth = 0.3f, width = kChuteHalf * 2.0f + 0.1f;
  const Color tints[3] = {Color::hex(0xBFE6FF), Color::hex(0xE6F5FF), Color::hex(0x9AD0FF)};
  int n = 0;
  for (int row = 0; row < 5; ++row) {
    float x = -width * 0.5f;
    bool first = true;
    while (x < width * 0.5f - 0.01f) {
      float len = (row % 2 && first) ? bw * 0.5f : bw;
      len = std::min(len, width * 0.5f - x);
      const Vector3 at{x + len * 0.5f, bh * (float(row) + 0.5f), 0};
      const Vector3 size{len - 0.03f, bh - 0.03f, depth};
      const Color c = tints[size_t(n % 3)];
      block("Brick", brick->transform(), at, size, c);
      GameObject* p = block("Piece", pieces->transform(), at, size * 0.97f, c);
      p->AddComponent<BoxCollider>();
      auto* rb = p->AddComponent<Rigidbody>();
      rb->isKinematic = true;
      rb->mass = 0.5f;
      wall->mesh.push_back(rb);
      x += len;
      first = false;
      ++n;
    }
  }
  pieces->SetActive(false);
  wall->brick = brick;
  wall->breakparent = pieces;
  GameObject* puff = node("Effect", w->transform(), {0, 0.8f, 0});
  auto* pr = puff->AddComponent<MeshRenderer>();
  pr->visible = false;
  pr->material.color = Color::hex(0xEAF4FF);
  wall->effect = puff;
  auto* src = w->AddComponent<AudioSource>();
  src->playOnAwake = false;
  src->clip = AudioClips::get("pop");
  wall->bricks = src;
}

// A power-up point: a glowing orb in its power's colour over a ring, with the video badge of a
// paid pick-up or the green ring of a free one; its trigger takes the player. Hidden until the
// stage's rotation shows it.
GameObject* powerUp(GameObject* spot, const HazardSetup& h) {
  const Color orb = h.power == 0 ? Color::hex(0x59B7FF) : h.power == 1 ? Color::hex(0xFF9A3C) : Color::hex(0x9B5CF0);
  GameObject* p = node("PowerUp", spot->transform(), {0, 0, 0});
  block("Orb", p->transform(), {0, 0.75f, 0}, {0.55f, 0.55f, 0.55f}, orb, PrimitiveShape::Sphere, 0.6f);
  block("Base", p->transform(), {0, 0.03f, 0}, {0.9f, 0.04f, 0.9f}, Color::hex(0xEAF4FF), PrimitiveShape::Cylinder, 0.6f);
  // The sign on the orb: + to grow, − to shrink, a pause bar pair to slow the rivals.
  const Color sign = Color::white();
  block("Bar", p->transform(), {0, 0.75f, -0.29f}, {0.32f, 0.07f, 0.02f}, sign);
  if (h.power == 0) block("Upright", p->transform(), {0, 0.75f, -0.29f}, {0.07f, 0.32f, 0.02f}, sign);
  auto* rv = p->AddComponent<RVPoint>();
  rv->type = h.power;
  rv->rewarded = block("Video", p->transform(), {0, 1.25f, 0}, {0.42f, 0.26f, 0.06f}, Color::hex(0xEF5A4C));
  rv->free = block("Free", p->transform(), {0, 0.07f, 0}, {1.05f, 0.03f, 1.05f}, Color::hex(0x4CC46A),
                   PrimitiveShape::Cylinder, 0.6f);
  auto* box = p->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->walkable = false;
  box->size = {1.0f, 1.5f, 1.0f};
  box->center = {0, 0.75f, 0};
  p->SetActive(false);
  return p;
}

void expand(GameObject* spot, const HazardSetup& h, const StageShape& st) {
  if (h.kind == "roller") roller(spot, h, st);
  else if (h.kind == "swing") swing(spot, h, st);
  else if (h.kind == "sweeper") sweeper(spot, h, st);
  else if (h.kind == "spikes") spikes(spot, h, st);
  else if (h.kind == "blocker") blocker(spot, h, st);
  else if (h.kind == "lightning") lightning(spot, h, st);
  else if (h.kind == "pond") pond(spot, h, st);
}
}  // namespace

void HazardBuilder::build(Transform* layout, const LevelSetup& setup) {
  if (!layout) return;
  for (int k = 0; k < int(setup.stages.size()); ++k) {
    const StageSetup& s = setup.stages[size_t(k)];
    Transform* stage = layout->Find("Stage" + std::to_string(k));
    if (!stage) continue;
    StageShape st;
    st.index = k;
    st.width = float(s.cols) * B::kTile + 1.2f;
    float from = 0.0f, to = 0.0f;
    HazardKinds::snowField(k, s.rows, from, to);
    st.length = to + kApron;
    st.fieldHalf = float(s.cols) * B::kTile * 0.5f;
    // Spots come in file order, so the n-th spot of a kind is the n-th entry.
    size_t next = 0;
    std::vector<Ref<GameObject>> points;
    for (Transform* child : std::vector<Transform*>(stage->children())) {
      const std::string& name = child->gameObject()->name;
      if (name.rfind("Hazard ", 0) != 0 || next >= s.hazards.size()) continue;
      const HazardSetup& h = s.hazards[next++];
      if (h.kind == "powerup") points.push_back(powerUp(child->gameObject(), h));
      else expand(child->gameObject(), h, st);
    }
    // A stage's power-up points take turns: one shows at a time.
    if (!points.empty()) node("PowerUps", stage)->AddComponent<RewardedPoints>()->RVPoints = points;
    arrow(stage, st);
    if (Transform* tiles = stage->Find("Tiles"))
      for (Transform* tile : tiles->children())
        if (tile->gameObject()->CompareTag("cude")) tile->gameObject()->AddComponent<AddMaterials>();
  }
  if (setup.endWall) endWall(layout, setup);
  // The gorilla's death switches on a sensing volume round it.
  if (Transform* gorilla = setup.boss ? layout->Find("Finish/LevelEnd/Gorilla") : nullptr) {
    auto* box = gorilla->gameObject()->AddComponent<BoxCollider>();
    box->size = {3.0f, 4.0f, 2.6f};
    box->center = {0, 2.0f, 0};
    box->setEnabled(false);
    gorilla->gameObject()->AddComponent<DeathEnemey>()->boxcollider = box;
  }
}

}  // namespace flurry
