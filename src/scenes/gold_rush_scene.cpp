/*
 * Builds the gold rush yard in code from one layout value, either read from the yard file or the
 * built-in default. buildGoldRush drives the work: it settles the kind of run, makes the manager
 * and the screens, then the yard, runner, batteries, paths, reward bar, monsters and camera, in an
 * order that lets later pieces take pointers to earlier ones. The helpers assemble single objects
 * from shapes, colliders and a behaviour component, and return those that the caller has to link
 * up. Ground level is y = 0, and the line z = depth / 2 is shared by the far fence, the doors and
 * the start of the paths.
 */
#include "scenes/gold_rush_scene.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_setup.h"
#include "goldrush/buy_point.h"
#include "goldrush/gold_battery.h"
#include "goldrush/gold_door_behaviour.h"
#include "goldrush/gold_pathmanager.h"
#include "goldrush/gold_reward_video_bar.h"
#include "goldrush/gold_reward_video_manager.h"
#include "goldrush/gold_rush_camera_manager.h"
#include "goldrush/gold_rush_manager.h"
#include "goldrush/gold_rush_monster.h"
#include "goldrush/player_cont.h"
#include "goldrush/runner_pick_up.h"
#include "goldrush/stepmaker.h"
#include "items/player_profile.h"
#include "platform/animation.h"
#include "platform/audio_source.h"
#include "platform/billboard.h"
#include "platform/character_visual.h"
#include "platform/engine.h"
#include "platform/follow_camera.h"
#include "platform/mesh_renderer.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render_world.h"
#include "platform/sprites.h"
#include "platform/trail_points.h"
#include "platform/walker.h"
#include "scenes/ad_timer_ui.h"
#include "scenes/gold_rush_ui.h"
#include "scenes/gold_yard_file.h"
#include "scenes/scene_parts.h"
#include "state/levels_number_manager.h"
#include "state/my_player_prefs.h"
#include "state/race_request.h"

namespace flurry {

using scenes::block;
using scenes::node;

namespace {
const Color kSnow = Color::hex(0xF3F8FF), kSnowShade = Color::hex(0xD9E6F5), kIce = Color::hex(0x8FC9EE),
            kFence = Color::hex(0xFF9AAE), kWood = Color::hex(0xA86B3C), kWoodDark = Color::hex(0x7A4A26),
            kGoldC = Color::hex(0xFFC234), kGoldDark = Color::hex(0xC98A12), kPlank = Color::hex(0xE2B36E),
            kMarker = Color(1.0f, 1.0f, 1.0f, 0.45f), kMonster = Color::hex(0x7B4BD6), kPad = Color::hex(0x3A4A6B);

constexpr float kStepDepth = 1.2f, kStepWidth = 2.0f, kDoorWidth = 2.6f;

// Solid scenery that never moves: the mesh and every physics step may rely on it.
BoxCollider* solid(GameObject* g, bool walkable = false) {
  auto* c = g->AddComponent<BoxCollider>();
  // Passed as true for the yard ground, the path steps and the goal platform. The fence, invisible
  // walls, door posts, step guards and near snow bank keep the default false.
  c->walkable = walkable;
  c->isStatic = true;
  return c;
}

// An invisible wall.
void wall(Transform* parent, const std::string& name, Vector3 pos, Vector3 size) {
  GameObject* g = node(name, parent, pos);
  // The wall's size is carried by the transform's scale, because solid() leaves the collider's own
  // size at its default.
  g->transform()->localScale = size;
  solid(g);
}

// The ground block is 1.0 thick and centred at -0.5, which puts its top at y = 0, the height the
// other builders measure from.
void buildGround(Transform* root, const GoldYardSetup& y) {
  GameObject* ground = block("YardGround", root, {0, -0.5f, 0}, {y.width, 1.0f, y.depth}, kSnow);
  solid(ground, true);
  // Snow drifts and a few pines round the yard, so it reads as a place and not a box.
  for (int i = 0; i < 10; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    // Trees come in pairs: i / 2 is an integer division giving rows 0 to 4, and odd or even i
    // picks the side. With a depth of 20 the rows stand at z = -8, -4, 0, 4 and 8, so the outer
    // rows keep 2.0 from the yard's ends.
    const float z = -y.depth * 0.5f + 2.0f + float(i / 2) * (y.depth - 4.0f) / 4.0f;
    GameObject* tree = node("Pine", root, {side * (y.width * 0.5f + 1.6f), 0, z});
    block("Trunk", tree->transform(), {0, 0.5f, 0}, {0.35f, 1.0f, 0.35f}, kWoodDark, PrimitiveShape::Cylinder);
    block("Needles", tree->transform(), {0, 1.8f, 0}, {1.8f, 1.6f, 1.8f}, Color::hex(0x2F7A55), PrimitiveShape::Wedge);
    block("Cap", tree->transform(), {0, 2.9f, 0}, {1.2f, 1.0f, 1.2f}, kSnow, PrimitiveShape::Wedge);
  }
  GameObject* bank = block("SnowBank", root, {0, -0.5f, -y.depth * 0.5f - 3.0f}, {y.width + 8, 1.0f, 6.0f}, kSnow);
  solid(bank);
  // Behind the start, where the camera looks past the runner.
  GameObject* snowman = node("Snowman", root, {y.width * 0.3f, 0, -y.depth * 0.5f - 1.6f});
  block("Base", snowman->transform(), {0, 0.45f, 0}, {0.9f, 0.9f, 0.9f}, kSnow, PrimitiveShape::Sphere);
  block("Head", snowman->transform(), {0, 1.15f, 0}, {0.6f, 0.6f, 0.6f}, kSnow, PrimitiveShape::Sphere);
  block("Nose", snowman->transform(), {0, 1.15f, 0.32f}, {0.1f, 0.1f, 0.28f}, Color::hex(0xFF8A3C), PrimitiveShape::Cylinder);
  block("Hat", snowman->transform(), {0, 1.55f, 0}, {0.45f, 0.35f, 0.45f}, Color::hex(0x27324A), PrimitiveShape::Cylinder);
  block("SideBankL", root, {-y.width * 0.5f - 2.5f, -0.5f, 0}, {5.0f, 1.0f, y.depth + 12}, kSnowShade);
  block("SideBankR", root, {y.width * 0.5f + 2.5f, -0.5f, 0}, {5.0f, 1.0f, y.depth + 12}, kSnowShade);
  // Icy water under the paths: what an unbuilt step would drop a runner into.
  block("IcyWater", root, {0, -3.0f, y.depth * 0.5f + 14.0f}, {y.width + 10, 0.2f, 28.0f}, kIce);
}

// The fence round the yard, open at each path's doorway.
void buildFence(Transform* root, const GoldYardSetup& y) {
  const float hx = y.width * 0.5f, hz = y.depth * 0.5f;
  auto rail = [&](const std::string& name, Vector3 a, Vector3 b) {
    const Vector3 mid = (a + b) * 0.5f;
    const float len = Vector3::Distance(a, b);
    // Drops a stretch with practically no length, such as the one left when an opening reaches a
    // corner of the yard.
    if (len < 0.05f) return;
    // A rail is an unrotated box whose long side is picked here, so both ends must share an x or a
    // z; a diagonal pair would give a box that does not follow the line.
    const bool alongX = std::fabs(b.x - a.x) > std::fabs(b.z - a.z);
    const Vector3 size = alongX ? Vector3{len, 1.2f, 0.25f} : Vector3{0.25f, 1.2f, len};
    GameObject* f = block(name, root, {mid.x, 0.6f, mid.z}, size, kFence);
    solid(f);
  };
  rail("FenceNear", {-hx, 0, -hz}, {hx, 0, -hz});
  rail("FenceLeft", {-hx, 0, -hz}, {-hx, 0, hz});
  rail("FenceRight", {hx, 0, -hz}, {hx, 0, hz});
  std::vector<float> xs;
  for (const YardPath& p : y.paths) xs.push_back(p.x);
  // The far fence is laid from left to right, so the openings have to be in rising x, whatever
  // order the yard file lists its paths in.
  std::sort(xs.begin(), xs.end());
  float from = -hx;
  for (float x : xs) {
    // Each opening is 3.0 wide: the door width plus 0.2 on both sides. In a yard 20 wide with one
    // path at x = 0, the rails run from -10 to -1.5 and from 1.5 to 10. Path centres need at least
    // 3.0 between them, because rail() measures length without a sign and would build a backward
    // stretch too.
    rail("FenceFar", {from, 0, hz}, {x - kDoorWidth * 0.5f - 0.2f, 0, hz});
    from = x + kDoorWidth * 0.5f + 0.2f;
  }
  rail("FenceFar", {from, 0, hz}, {hx, 0, hz});
}

// Builds one battery with its box, kinematic body, switched-off trail and GoldBattery component.
// It serves both the batteries lying in the yard and the template for reward-bar copies.
GoldBattery* buildBattery(Transform* parent, const std::string& name, Vector3 at) {
  GameObject* g = node(name, parent, at);
  g->tag = "GoldBat";
  block("Body", g->transform(), {0, 0.35f, 0}, {0.56f, 0.7f, 0.56f}, kGoldC, PrimitiveShape::Cylinder);
  block("Band", g->transform(), {0, 0.35f, 0}, {0.6f, 0.16f, 0.6f}, kGoldDark, PrimitiveShape::Cylinder);
  block("Cap", g->transform(), {0, 0.76f, 0}, {0.26f, 0.1f, 0.26f}, Color::hex(0xFFF1C7), PrimitiveShape::Cylinder);
  auto* box = g->AddComponent<BoxCollider>();
  // As tall as the battery looks on the pile (at half scale), so the pile stacks without gaps.
  // Lifted off the ground by a hair, so a battery at home is no contact pair with the yard.
  box->size = {0.5f, 0.36f, 0.5f};
  // The box spans y = 0.02 to 0.38 above the battery's origin, which is the 0.02 gap that keeps it
  // off the ground.
  box->center = {0, 0.2f, 0};
  auto* rb = g->AddComponent<Rigidbody>();
  // Kinematic and without gravity, the battery stays where code puts it and does not fall or get
  // pushed by contacts.
  rb->isKinematic = true;
  rb->useGravity = false;
  rb->freezeRotation = true;
  GameObject* trail = node("Trail", g->transform(), {0, 0.35f, 0});
  auto* tp = trail->AddComponent<TrailPoints>();
  tp->width = 0.25f;
  tp->color = Color(1.0f, 0.85f, 0.35f, 0.8f);
  trail->SetActive(false);
  auto* b = g->AddComponent<GoldBattery>();
  b->coll = box;
  b->rb = rb;
  b->trailRenderer = trail;
  // The home spot is stored in world space, so the parent must already be in its final place when
  // the battery is built.
  b->startPoint = g->transform()->position();
  b->startRotation = g->transform()->rotation();
  return b;
}

// A boarded doorway at the yard's far edge.
GoldDoorBehaviour* buildDoor(Transform* root, const std::string& name, float x, float z) {
  GameObject* d = node(name, root, {x, 0, z});
  Transform* t = d->transform();
  const float half = kDoorWidth * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    // A post covers 1.3 to 1.8 from the door's centre while the far fence stops at 1.5, so the two
    // overlap by 0.3 and leave no slit to slip through.
    GameObject* post = block("Post", t, {side * (half + 0.25f), 1.6f, 0}, {0.5f, 3.2f, 0.5f}, kWoodDark);
    solid(post);
  }
  block("Lintel", t, {0, 3.3f, 0}, {kDoorWidth + 1.0f, 0.4f, 0.6f}, kWoodDark);
  block("Sign", t, {0, 3.85f, -0.05f}, {1.6f, 0.7f, 0.1f}, kGoldC);
  auto* door = d->AddComponent<GoldDoorBehaviour>();
  auto leaf = [&](const std::string& n, float side) {
    // The hinge node sits at the edge of the opening and the leaf hangs from it towards the
    // middle, so turning the hinge swings the leaf like a real door. For the left leaf the hinge
    // is at x = -1.3 and the wood covers -1.275 to -0.025, leaving a thin gap between the closed
    // leaves.
    GameObject* hinge = node(n, t, {side * half, 0, 0.15f});
    block("Leaf", hinge->transform(), {-side * half * 0.5f, 1.3f, 0}, {half - 0.05f, 2.6f, 0.12f}, kWood);
    block("Handle", hinge->transform(), {-side * (half - 0.3f), 1.3f, -0.1f}, {0.1f, 0.1f, 0.1f}, kGoldC, PrimitiveShape::Sphere);
    return hinge->transform();
  };
  door->door1 = leaf("LeafLeft", -1.0f);
  door->door2 = leaf("LeafRight", 1.0f);
  auto board = [&](const std::string& n, float yAt, float tilt) {
    GameObject* b = block(n, t, {0, yAt, -0.3f}, {kDoorWidth + 0.6f, 0.38f, 0.16f}, kPlank);
    b->transform()->setLocalEulerAngles({0, 0, tilt});
    // A plain collider rather than solid(): the boards are not marked static, since that mark is
    // for scenery that stays put.
    b->AddComponent<BoxCollider>();
    return b;
  };
  door->wood1 = board("Board1", 0.85f, 12.0f);
  door->wood2 = board("Board2", 1.75f, -10.0f);
  GameObject* way = node("Doorway", t, {0, 1.05f, 0.3f});
  auto* trig = way->AddComponent<BoxCollider>();
  // Centred at y 1.05 with a height of 2.0, the trigger starts 0.05 above the ground and so does
  // not touch it. In depth it reaches from 0.5 before the door line to 1.1 beyond it.
  trig->size = {kDoorWidth, 2.0f, 1.6f};
  trig->isTrigger = true;
  door->mainCollider = trig;
  door->destroy = node("Splinters", t, {0, 1.3f, -0.4f})->transform();
  return door;
}

// The row of steps beyond a door, and the goal it leads to.
GoldPathmanager* buildPath(Transform* root, int number, const YardPath& p, float edgeZ) {
  GameObject* g = node("Path" + std::to_string(number), root, {p.x, 0, edgeZ});
  auto* path = g->AddComponent<GoldPathmanager>();
  path->srNo = number;
  // meshes and guards each get one entry per step in the same order, so index i means the same
  // step in both lists. Anything added to one list needs its partner in the other.
  for (int i = 0; i < p.steps; ++i) {
    // The 0.6 is half a step, so step i fills the slot from 1.2 * i to 1.2 * (i + 1) past the yard
    // edge. Step 3, for example, is centred at 4.2 in the slot 3.6 to 4.8, and the plank is cut
    // 0.06 short to show a seam.
    const float z = 0.6f + kStepDepth * float(i);
    GameObject* step = block("Step" + std::to_string(i), g->transform(), {0, -0.25f, z}, {kStepWidth, 0.5f, kStepDepth - 0.06f}, kPlank);
    step->tag = "EmptyStep";
    solid(step, true);
    // The marker shows where a battery will lay the next plank.
    GameObject* marker = node("Marker", step->transform(), {0, 0.52f, 0});
    block("Dot", marker->transform(), {0, 0, 0}, {0.5f, 0.08f, 0.6f}, kMarker, PrimitiveShape::Cylinder);
    path->meshes.push_back(Ref<MeshRenderer>(step->GetComponent<MeshRenderer>()));
    // The guard is an invisible wall on the near edge of its step, so it stops a runner before the
    // step and not halfway over it. Guard 0 stands right on the yard's far edge.
    GameObject* guard = node("Guard" + std::to_string(i), g->transform(), {0, 1.0f, z - kStepDepth * 0.5f});
    guard->transform()->localScale = {kStepWidth, 2.0f, 0.1f};
    path->guards.push_back(Ref<Collider>(solid(guard)));
  }
  const float len = kStepDepth * float(p.steps);
  // Rails keep the runner on its planks; they reach over the goal's edge too.
  for (float side : {-1.0f, 1.0f}) wall(g->transform(), "Rail", {side * (kStepWidth * 0.5f + 0.1f), 1.0f, len * 0.5f}, {0.2f, 2.0f, len});
  // The goal is 5.0 deep and begins where the last step's slot ends. Ten steps give len = 12, so
  // the platform runs from 12 to 17, with its top at y = 0 like the planks.
  GameObject* goal = block("Goal", g->transform(), {0, -0.5f, len + 2.5f}, {5.0f, 1.0f, 5.0f}, kSnow);
  solid(goal, true);
  for (float side : {-1.0f, 1.0f}) wall(g->transform(), "GoalRail", {side * 2.6f, 1.0f, len + 2.5f}, {0.2f, 2.0f, 5.0f});
  wall(g->transform(), "GoalBack", {0, 1.0f, len + 5.1f}, {5.0f, 2.0f, 0.2f});
  block("Pole", g->transform(), {0, 1.5f, len + 3.5f}, {0.15f, 3.0f, 0.15f}, kWoodDark, PrimitiveShape::Cylinder);
  GameObject* flag = node("Flag", g->transform(), {0, 2.6f, len + 3.5f});
  block("Cloth", flag->transform(), {0.6f, 0, 0}, {1.2f, 0.7f, 0.06f}, kGoldC);
  block("Chest", flag->transform(), {0, -2.2f, 0.9f}, {1.0f, 0.7f, 0.7f}, kGoldDark);
  // The flag node starts at a fifth of its size, and the chest shrinks with it as its child. The
  // chest's offset is measured from the flag: at full scale it would stand at y = 0.4, just above
  // the goal.
  flag->transform()->localScale = {0.2f, 0.2f, 0.2f};
  path->unlockObject = flag->transform();
  return path;
}

// Builds the pad where a door is paid for: a trigger to stand in, a progress strip and a floating
// price. The caller links it to its path, its door and the next buy point.
BuyPoint* buildBuyPoint(Transform* root, int number, const YardPath& p, float z) {
  GameObject* g = node("BuyPoint" + std::to_string(number), root, {p.x, 0, z});
  auto* trig = g->AddComponent<BoxCollider>();
  trig->isTrigger = true;
  trig->size = {2.4f, 2.0f, 2.4f};
  trig->center = {0, 1.05f, 0};
  block("Pad", g->transform(), {0, 0.03f, 0}, {2.6f, 0.06f, 2.6f}, kPad);
  block("PadRim", g->transform(), {0, 0.02f, 0}, {2.9f, 0.04f, 2.9f}, kGoldC);
  // This node sits on the left end of the strip and the green bar hangs 1.1 to its right, so
  // scaling the node along x makes the bar grow from the left. At a scale of 0.5 the bar covers
  // -1.1 to 0, half of the dark strip behind it.
  GameObject* fillRoot = node("FillRoot", g->transform(), {-1.1f, 0.08f, -0.9f});
  block("FillBack", g->transform(), {0, 0.07f, -0.9f}, {2.2f, 0.03f, 0.35f}, Color::hex(0x27324A));
  block("Fill", fillRoot->transform(), {1.1f, 0.0f, 0}, {2.2f, 0.04f, 0.35f}, Color::hex(0x4CC46A));
  GameObject* label = node("Price", g->transform(), {0, 0, 0.2f});
  auto* tag = label->AddComponent<Billboard>();
  tag->offset = {0, 1.2f, 0};
  tag->size = 0.75f;
  tag->image = Sprites::get("battery");
  tag->imageSize = {0.8f, 0.8f};
  tag->color = Color::hex(0xFFE27A);
  auto* bp = g->AddComponent<BuyPoint>();
  bp->purchaseAmount = p.price;
  bp->moneyAmountText = tag;
  bp->Fill_Img = fillRoot->transform();
  return bp;
}

// The reward bar: a gate across the yard with its value over it.
GoldRewardVideoBar* buildBar(Transform* root, GameObject* templateBattery) {
  // The bar is built at the origin with both its green and its red glass present; the yard's bar
  // spots are handed to its manager separately.
  GameObject* g = node("RewardBar", root, {});
  auto* trig = g->AddComponent<BoxCollider>();
  trig->isTrigger = true;
  trig->size = {3.0f, 2.0f, 0.8f};
  trig->center = {0, 1.05f, 0};
  for (float side : {-1.0f, 1.0f}) block("BarPost", g->transform(), {side * 1.6f, 1.1f, 0}, {0.25f, 2.2f, 0.25f}, Color::hex(0xFFFFFF));
  GameObject* good = node("Good", g->transform());
  block("Glass", good->transform(), {0, 1.1f, 0}, {3.0f, 2.0f, 0.08f}, Color(0.3f, 0.85f, 0.45f, 0.45f));
  GameObject* bad = node("Bad", g->transform());
  block("Glass", bad->transform(), {0, 1.1f, 0}, {3.0f, 2.0f, 0.08f}, Color(0.95f, 0.35f, 0.3f, 0.45f));
  GameObject* ad = node("VideoBadge", g->transform(), {0, 0, 0});
  auto* badge = ad->AddComponent<Billboard>();
  badge->offset = {1.3f, 2.9f, 0};
  badge->image = Sprites::get("video");
  badge->imageSize = {0.6f, 0.6f};
  GameObject* label = node("Value", g->transform());
  auto* text = label->AddComponent<Billboard>();
  text->offset = {0, 2.6f, 0};
  text->size = 0.8f;
  auto* bar = g->AddComponent<GoldRewardVideoBar>();
  bar->mainCol = trig;
  bar->hitSmoke = node("Smoke", g->transform(), {0, 1.2f, 0})->transform();
  bar->positiveVal = good;
  bar->negVal = bad;
  bar->adImage = ad;
  bar->TextMesh = text;
  bar->templateBattery = templateBattery;
  return bar;
}

// Builds one monster from plain shapes. The agent carries its walking speed, and the runner's
// transform is its destination, so the runner has to exist first.
GameObject* buildMonster(Transform* parent, int i, Vector3 at, Transform* runner, float speed) {
  GameObject* g = node("Monster" + std::to_string(i), parent, at);
  block("Body", g->transform(), {0, 0.9f, 0}, {1.5f, 1.6f, 1.4f}, kMonster, PrimitiveShape::Sphere)->GetComponent<MeshRenderer>()->castShadow = true;
  block("Belly", g->transform(), {0, 0.75f, 0.45f}, {0.9f, 0.9f, 0.6f}, Color::hex(0xB596F0), PrimitiveShape::Sphere);
  for (float side : {-1.0f, 1.0f}) {
    block("Eye", g->transform(), {side * 0.3f, 1.3f, 0.58f}, {0.34f, 0.34f, 0.2f}, Color::white(), PrimitiveShape::Sphere);
    block("Pupil", g->transform(), {side * 0.3f, 1.3f, 0.7f}, {0.14f, 0.14f, 0.08f}, Color::hex(0x1E1E26), PrimitiveShape::Sphere);
    GameObject* horn = block("Horn", g->transform(), {side * 0.45f, 1.75f, 0}, {0.25f, 0.5f, 0.25f}, Color::hex(0xFFF1C7), PrimitiveShape::Wedge);
    horn->transform()->setLocalEulerAngles({0, 0, -side * 20.0f});
    block("Foot", g->transform(), {side * 0.4f, 0.12f, 0.1f}, {0.45f, 0.25f, 0.6f}, Color::hex(0x5A34A8), PrimitiveShape::Sphere);
  }
  auto* agent = g->AddComponent<NavMeshAgent>();
  agent->speed = speed;
  agent->acceleration = 20.0f;
  agent->radius = 0.6f;
  auto* m = g->AddComponent<GoldRushMonster>();
  m->agent = agent;
  m->destination = runner;
  return g;
}

// Builds the player: a root with the controller and movement components, one child model per
// character in the shipped profile, the carried pile on its back, and two helper nodes for picking
// up batteries and finding steps.
GameObject* buildRunner(const GoldYardSetup& y, Joystick* stick) {
  GameObject* g = node("Runner", nullptr, {y.start.x, 0.05f, y.start.z});
  g->tag = MyPlayerPrefs::playerTag;
  auto* cc = g->AddComponent<CharacterController>();
  auto* walker = g->AddComponent<Walker>();
  walker->joystick = stick;
  auto* runner = g->AddComponent<PlayerCont>();
  // Walker and PlayerCont share the one joystick made with the screens, which is why the screens
  // are built before the runner.
  runner->joystick = stick;
  runner->controller = cc;
  runner->walker = walker;
  runner->speed = y.speed;
  runner->maxBatteryCollect = y.carry;
  auto profile = PlayerProfile::shipped();
  for (std::size_t i = 0; i < profile->playerData.size(); ++i) {
    GameObject* model = node(profile->playerData[i].name, g->transform());
    auto* cv = model->AddComponent<CharacterVisual>();
    cv->bodyColor = profile->playerData[i].playerMat;
    cv->showBag = false;
    auto* anim = model->AddComponent<Animator>();
    anim->controller = AnimatorController::goldRunner();
    // One model per profile entry is created, but just the first is switched on. players keeps the
    // profile's order, so an index into playerData also finds the matching model.
    model->SetActive(i == 0);
    runner->players.push_back(Ref<GameObject>(model));
  }
  GameObject* pile = node("BackBattery", g->transform(), {0, 0.9f, -0.45f});
  runner->backBattery = pile->transform();
  runner->playerback = node("PileTop", pile->transform(), {0, 0, 0})->transform();
  GameObject* picker = node("PickUp", g->transform(), {0, 0.6f, 0});
  auto* sphere = picker->AddComponent<SphereCollider>();
  // The sphere is centred 0.6 above the runner's feet, so a radius of 0.85 reaches down to the low
  // boxes of batteries on the ground, roughly 0.8 to each side at their top.
  sphere->radius = 0.85f;
  sphere->isTrigger = true;
  auto* body = picker->AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  picker->AddComponent<RunnerPickUp>()->runner = runner;
  // The finder is a child placed 1.0 ahead, so it turns with the runner. When the runner is held
  // at a guard, this point already lies over the 1.2 deep step behind it.
  GameObject* finder = node("StepFinder", g->transform(), {0, 0.6f, 1.0f});
  finder->AddComponent<stepmaker>()->player = runner;
  return g;
}

// Gives the layout from the levels folder, or the built-in default when the reader returns
// nothing, so the scene can be built without a usable yard file.
GoldYardSetup loadYard() {
  const std::string path = LevelsNumberManager::levelsDir() + "/" + kGoldYardFile;
  if (std::optional<GoldYardSetup> y = readGoldYardFile(path)) return *y;
  return defaultGoldYard();
}
}  // namespace

// Order matters here: the manager comes before the screens, which take it as an argument, the
// screens give the joystick to the runner, and the runner is then the target for the monsters and
// the camera.
void buildGoldRush(Scene&) {
  Engine& engine = Engine::current();
  RenderSettings look;
  look.sky.top = Color::hex(0x6FB9EC);
  look.sky.horizon = Color::hex(0xF2E7D0);
  look.fogColor = Color::hex(0xE9EEF5);
  look.fogStart = 40.0f;
  look.fogEnd = 110.0f;
  RenderWorld::current().settings = look;
  // The run the offer asked for; a scene opened without one plays what the stored offer says.
  bool monster = PlayerPrefs::GetString(MyPlayerPrefs::previousMode, "") == MyPlayerPrefs::monsterMode;
  // A pending request for a monster or gold run overrides the stored offer mode in both
  // directions; a request for another mode leaves the stored choice standing.
  if (RaceRequest::pendingIs(RaceMode::Monster)) monster = true;
  else if (RaceRequest::pendingIs(RaceMode::GoldRush)) monster = false;
  // Dropped whatever its mode was, so that a later opening of the scene does not start from a used
  // request.
  RaceRequest::clear();
  const GoldYardSetup y = loadYard();
  // The builders add a component first and fill in its references afterwards, so awakening waits
  // until the whole scene is linked. Keep new objects between this call and endDeferAwake, and do
  // not return early in between.
  engine.beginDeferAwake();
  // The scene's own sounds and music: button clicks, and the race's tune for the yard.
  AudioSetup::createSoundManager(nullptr, {"raceMusic"});

  GameObject* managerObj = GameObject::create("GoldRushManager");
  managerObj->AddComponent<AudioSource>()->playOnAwake = false;
  auto* m = managerObj->AddComponent<GoldRushManager>();
  m->monsterRun = monster;
  m->GoldRushLevelTime = float(y.clock);
  Joystick* stick = buildGoldRushUi(m);
  m->joystick = stick;
  // The gameplay ad timer: it counts through a gold run, and its curtain is what the run's pause,
  // completion and time-out show.
  scenes::buildGameplayAdTimer(scenes::AdTimerPanel::GoldRush);

  GameObject* yard = GameObject::create("Yard");
  buildGround(yard->transform(), y);
  buildFence(yard->transform(), y);

  GameObject* runnerObj = buildRunner(y, stick);
  auto* runner = runnerObj->GetComponent<PlayerCont>();
  m->playerCont = runner;

  GameObject* tiles = GameObject::create("Batteries");
  m->tilesParent = tiles->transform();
  for (std::size_t i = 0; i < y.batteries.size(); ++i)
    buildBattery(tiles->transform(), "Battery" + std::to_string(i), {y.batteries[i].x, 0.0f, y.batteries[i].z});
  // Reward-bar copies are made from this one and fly home to its spot when spent.
  GoldBattery* templ = buildBattery(tiles->transform(), "BarBattery", {y.bars[0].x, 0.0f, y.bars[0].z - 1.5f});
  // The template is switched off so that it does not lie in the yard as a battery of its own.
  // buildBattery has already stored its home spot by now, 1.5 nearer the start than the first bar
  // spot, so the layout must hold at least one bar.
  templ->gameObject()->SetActive(false);

  const float edge = y.depth * 0.5f;
  GameObject* paths = GameObject::create("Paths");
  // Kept in path order to chain the buy points once all exist: 0 offers 1, 1 offers 2, and the
  // last offers none. The loop tests i + 1 against the size, so an empty list is skipped without
  // an unsigned wrap.
  std::vector<BuyPoint*> buys;
  for (std::size_t i = 0; i < y.paths.size(); ++i) {
    const int n = int(i);
    GoldPathmanager* path = buildPath(paths->transform(), n, y.paths[i], edge);
    GoldDoorBehaviour* door = buildDoor(paths->transform(), "Door" + std::to_string(n), y.paths[i].x, edge);
    // Set 3.2 before the door, the pad's trigger ends 2.0 short of the door line and stays clear
    // of the doorway trigger, which begins 0.5 before it.
    BuyPoint* bp = buildBuyPoint(paths->transform(), n, y.paths[i], edge - 3.2f);
    // Path, door and buy point are tied to each other here, since none of the helpers knows the
    // other two. A path added to the yard needs all of these links, and m->paths keeps the same
    // order as srNo.
    door->pathmanager = path;
    path->door = door;
    path->buyPoint = bp;
    bp->pathmanager = path;
    bp->objectToUnlock.push_back(Ref<ObjectsUnlock>(door));
    buys.push_back(bp);
    m->paths.push_back(Ref<GoldPathmanager>(path));
  }
  // Each paid buy point offers the next.
  for (std::size_t i = 0; i + 1 < buys.size(); ++i) buys[i]->NextBuyPointToUnlock.push_back(Ref<BuyPoint>(buys[i + 1]));

  GameObject* bars = GameObject::create("RewardBars");
  // One bar serves the whole yard: the layout's bar entries become mere spots in randomPos, not
  // bars of their own.
  GoldRewardVideoBar* bar = buildBar(bars->transform(), templ->gameObject());
  auto* placer = bars->AddComponent<GoldRewardVideoManager>();
  placer->bar = bar;
  for (std::size_t i = 0; i < y.bars.size(); ++i)
    placer->randomPos.push_back(Ref<Transform>(node("BarSpot" + std::to_string(i), bars->transform(), {y.bars[i].x, 0, y.bars[i].z})->transform()));

  GameObject* monsters = GameObject::create("Monsters");
  for (std::size_t i = 0; i < y.monsters.size(); ++i)
    buildMonster(monsters->transform(), int(i), {y.monsters[i].x, 0, y.monsters[i].z}, runnerObj->transform(), y.monsterSpeed);
  // The monsters are built for both kinds of run and start switched off as a group through their
  // parent, which the manager receives. Single monsters stay active beneath it, so switching the
  // parent on is enough to show them all.
  monsters->SetActive(false);
  m->Monsters = monsters;

  GameObject* cam = GameObject::create("GoldRushCamera");
  auto* follow = cam->AddComponent<FollowCamera>();
  follow->follow = runnerObj->transform();
  follow->lookAt = runnerObj->transform();
  // The camera hangs 12.5 above and 8.5 behind the runner, on the near side of the yard, and looks
  // at the same transform it follows.
  follow->followOffset = {0, 12.5f, -8.5f};
  follow->damping = 0.15f;
  follow->fieldOfView = 62.0f;
  cam->AddComponent<GoldRushCameraManager>()->player = runner;
  engine.endDeferAwake();
}

}  // namespace flurry
