#include "scenes/ride_builder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log.h"
#include "platform/rendering.h"
#include "platform/spline.h"
#include "race/lift_manager.h"
#include "race/ride_manager.h"
#include "race/slide_manager.h"
#include "scenes/scene_parts.h"

namespace flurry {

namespace {

using scenes::block;
using scenes::node;

const Color kSteel = Color::hex(0x5B6475), kCable = Color::hex(0x3A3F4B), kWhite = Color::hex(0xFFFFFF);
const Color kGlass{0.75f, 0.9f, 1.0f, 0.32f};

Color lighter(Color c, float t) { return Color::Lerp(c, Color::white(), t); }



// A box from a to b (parent-local) of cross-section w × h, `overlap` longer at each end so
// the pieces of a curve meet without gaps at the bends.
void beam(const std::string& name, Transform* parent, Vector3 a, Vector3 b, float w, float h, Color c, float overlap = 0.0f) {
  Vector3 d = b - a;
  float len = d.magnitude();
  if (len < 1e-4f) return;
  GameObject* g = block(name, parent, (a + b) * 0.5f, {w, h, len + 2.0f * overlap}, c);
  g->transform()->localRotation = Quaternion::LookRotation(d);
}

// The curve through `local` points (stair-local) sampled into `n` + 1 points, for the looks.
std::vector<Vector3> sampled(const SplineComputer& path, Transform* frame, int n) {
  std::vector<Vector3> out;
  for (int i = 0; i <= n; ++i) out.push_back(frame->InverseTransformPoint(path.EvaluatePosition(double(i) / double(n))));
  return out;
}

SplineComputer* pathThrough(const std::string& name, Transform* stair, const std::vector<Vector3>& local, Vector3 landing,
                            Color laneColor) {
  GameObject* g = node(name, stair);
  auto* path = g->AddComponent<SplineComputer>();
  for (Vector3 p : local) path->points.push_back(stair->TransformPoint(p));
  // Child 0 is where the racer lands: a pad in the lane's colour on the next stage.
  GameObject* land = node("LandingPoint", g->transform(), landing);
  block("Pad", land->transform(), {0, 0.07f, 0}, {0.9f, 0.02f, 0.9f}, lighter(laneColor, 0.35f), PrimitiveShape::Cylinder);
  block("Ring", land->transform(), {0, 0.065f, 0}, {1.1f, 0.015f, 1.1f}, kWhite, PrimitiveShape::Cylinder);
  return path;
}

// The lane's ramp becomes a level bridge over the gap, so a full one ends at the foot of the
// lift rather than at the top the lift would take the racer to.
void layRampFlat(Transform* stair, float length) {
  Transform* guide = stair->Find("Looks/Ramp/Guide");
  Transform* body = stair->Find("Looks/Ramp/FillerBody");
  if (!guide || !body || body->childCount() < 2) {
    Log::error("RideBuilder: stair '" + stair->gameObject()->name + "' has no ramp to lay flat; the lift stands on the slope");
    return;
  }
  guide->localRotation = Quaternion::identity();
  for (Transform* rail : guide->children()) {
    rail->localPosition.z = length * 0.5f;
    rail->localScale.z = length;
  }
  body->localRotation = Quaternion::identity();
  Transform* surface = body->child(0);
  surface->localPosition.z = length * 0.5f;
  surface->localScale.z = length;
  body->child(1)->localPosition.z = length;
}

GameObject* buildLift(Transform* stair, const GateSetup& gate, Color laneColor) {
  const float L = gate.length, rise = gate.rise;
  const float half = 0.68f, height = 2.5f, door = 1.25f;
  layRampFlat(stair, L);
  GameObject* g = node("Lift", stair, {0, 0, L - half});
  auto* lift = g->AddComponent<LiftManager>();
  Transform* t = g->transform();

  // The shaft: four posts from under the bridge to above the next stage, and a head frame.
  GameObject* shaft = node("Shaft", t);
  const float top = rise + height + 0.3f;
  for (float x : {-0.72f, 0.72f})
    for (float z : {-half - 0.02f, half + 0.02f})
      block("Post", shaft->transform(), {x, (top - 1.6f) * 0.5f, z}, {0.08f, top + 1.6f, 0.08f}, laneColor);
  for (float z : {-half - 0.02f, half + 0.02f}) block("Head", shaft->transform(), {0, top, z}, {1.52f, 0.12f, 0.1f}, laneColor);
  for (float x : {-0.72f, 0.72f}) block("Head", shaft->transform(), {x, top, 0}, {0.1f, 0.12f, half * 2.0f + 0.1f}, laneColor);
  block("Wheel", shaft->transform(), {0, top + 0.16f, 0}, {0.4f, 0.05f, 0.4f}, kSteel, PrimitiveShape::Cylinder);
  block("Light", shaft->transform(), {0.72f, top + 0.14f, -half - 0.02f}, {0.16f, 0.16f, 0.16f}, Color::hex(0xFFD35C),
        PrimitiveShape::Sphere)->GetComponent<MeshRenderer>()->material.shading = 0.0f;

  // The cabin's authored top height is a fixed number; this frame maps it onto the rise.
  GameObject* riseFrame = node("Rise", t);
  riseFrame->transform()->localScale = {1, rise / LiftManager::kCabinTopY, 1};
  GameObject* cabin = node("Cabin", riseFrame->transform());
  cabin->transform()->localScale = {1, LiftManager::kCabinTopY / rise, 1};
  Transform* c = cabin->transform();
  block("Floor", c, {0, 0.03f, 0}, {half * 2.0f, 0.06f, half * 2.0f}, lighter(laneColor, 0.55f));
  // The base hides the exit door once it has sunk open.
  block("Base", c, {0, -0.7f, 0}, {half * 2.0f, 1.4f, half * 2.0f}, lighter(laneColor, 0.15f));
  block("Roof", c, {0, height, 0}, {half * 2.0f + 0.12f, 0.14f, half * 2.0f + 0.12f}, laneColor);
  block("RoofCap", c, {0, height + 0.12f, 0}, {0.9f, 0.1f, 0.9f}, kWhite);
  for (float x : {-half, half}) {
    block("Glass", c, {x, height * 0.5f, 0}, {0.04f, height, half * 2.0f}, kGlass);
    for (float z : {-half, half}) block("Pillar", c, {x, height * 0.5f, z}, {0.1f, height, 0.1f}, kWhite);
  }
  // Above the doorways a fascia; the entry door waits behind it until it drops shut.
  for (float z : {-half - 0.05f, half + 0.05f})
    block("Fascia", c, {0, (door + height) * 0.5f + 0.05f, z}, {half * 2.0f, height - door - 0.1f, 0.04f}, lighter(laneColor, 0.3f));
  block("Sign", c, {0, (door + height) * 0.5f + 0.05f, -half - 0.08f}, {0.5f, 0.02f, 0.5f}, kWhite, PrimitiveShape::Cylinder)
      ->transform()->localRotation = Quaternion::Euler({90, 0, 0});
  block("Arrow", c, {0, (door + height) * 0.5f + 0.1f, -half - 0.1f}, {0.16f, 0.22f, 0.02f}, laneColor);

  GameObject* stop = node("PlayerStopPos", c, {0, 0.06f, -0.1f});
  GameObject* endPoint = node("LiftEndPoint", c, {0, 0, half + 1.0f});

  // The doors' authored travels are fixed numbers too; each slot maps its door's onto a
  // doorway's height. The entry door drops shut from above; the exit door sinks open.
  GameObject* enterSlot = node("EnterSlot", c, {0, door * 1.5f, -half + 0.02f});
  const float enterScale = door / -LiftManager::kEnterDoorClosedY;
  enterSlot->transform()->localScale = {1, enterScale, 1};
  GameObject* enterDoor = block("EnterDoor", enterSlot->transform(), {}, {half * 2.0f - 0.1f, door / enterScale, 0.05f},
                                lighter(laneColor, 0.25f));
  block("Window", enterDoor->transform(), {0, 0.12f, -0.6f}, {0.5f, 0.3f, 0.2f}, kGlass);
  GameObject* exitSlot = node("ExitSlot", c, {0, door * 0.5f, half - 0.04f});
  const float exitScale = door / -LiftManager::kExitDoorOpenY;
  exitSlot->transform()->localScale = {1, exitScale, 1};
  GameObject* exitDoor = block("ExitDoor", exitSlot->transform(), {}, {half * 2.0f - 0.1f, door / exitScale, 0.05f},
                               lighter(laneColor, 0.25f));

  lift->playerStopPos = stop->transform();
  lift->liftEndPoint = endPoint->transform();
  lift->liftMoveable = c;
  lift->enterDoor = enterDoor->transform();
  lift->exitDoor = exitDoor->transform();
  return g;
}

// Height of the ramp's surface over the stair's frame at z (the ramp runs straight to the top).
float rampY(const GateSetup& gate, float z) { return gate.rise * std::clamp(z / gate.length, 0.0f, 1.0f); }

GameObject* buildRide(Transform* stair, const GateSetup& gate, Color laneColor) {
  const float L = gate.length, rise = gate.rise, hanger = 1.55f;
  const float seatZ = L - 0.9f;
  const std::vector<Vector3> route = {
      {0, rampY(gate, seatZ) + 0.04f, seatZ},
      {0, rise + 0.9f, L - 0.25f},
      {0, rise + 1.9f, L + 0.9f},
      {0, rise + 2.3f, L + 1.9f},
  };
  SplineComputer* path = pathThrough("RidePath", stair, route, {0, rise, L + RideBuilder::kLandingZ}, laneColor);

  // The cable over the route, with a pylon at the top station on the next stage's lip.
  const std::vector<Vector3> curve = sampled(*path, stair, 14);
  Transform* pt = path->transform();
  for (size_t i = 0; i + 1 < curve.size(); ++i)
    beam("Cable", pt, curve[i] + Vector3{0, hanger, 0}, curve[i + 1] + Vector3{0, hanger, 0}, 0.05f, 0.05f, kCable);
  const Vector3 end = curve.back() + Vector3{0, hanger, 0};
  block("EndWheel", pt, end + Vector3{0, 0.1f, 0.05f}, {0.45f, 0.06f, 0.45f}, kSteel, PrimitiveShape::Cylinder)
      ->transform()->localRotation = Quaternion::Euler({0, 0, 90});
  block("Pylon", pt, {0.75f, (end.y + rise) * 0.5f, end.z}, {0.09f, end.y - rise, 0.09f}, laneColor);
  block("Arm", pt, {0.38f, end.y + 0.15f, end.z}, {0.8f, 0.08f, 0.08f}, laneColor);
  const Vector3 start = curve.front() + Vector3{0, hanger, 0};
  block("StartWheel", pt, start + Vector3{0, 0.1f, -0.05f}, {0.45f, 0.06f, 0.45f}, kSteel, PrimitiveShape::Cylinder)
      ->transform()->localRotation = Quaternion::Euler({0, 0, 90});
  // The bottom wheel hangs from an arm off a post on the next stage's lip.
  const Vector3 postTop{0.75f, start.y + 0.25f, L + 0.2f};
  block("StartPole", pt, {postTop.x, (postTop.y + rise) * 0.5f, postTop.z}, {0.09f, postTop.y - rise, 0.09f}, laneColor);
  beam("StartBoom", pt, postTop, {0, start.y + 0.25f, start.z}, 0.08f, 0.08f, laneColor);

  // The chair: the ride object itself travels; the seat is the racer's stop.
  GameObject* g = node("Ride", stair, route.front());
  Transform* t = g->transform();
  auto* ride = g->AddComponent<RideManager>();
  auto* follower = g->AddComponent<SplineFollower>();
  follower->spline = path;
  follower->follow = false;
  follower->followSpeed = RideBuilder::kChairSpeed;
  follower->applyRotation = false;  // a hanging chair stays level on the climb
  GameObject* seat = node("PlayerStopPos", t);
  block("Seat", t, {0, -0.06f, 0}, {1.0f, 0.1f, 0.6f}, laneColor);
  block("Cushion", t, {0, 0.0f, 0}, {0.9f, 0.04f, 0.5f}, lighter(laneColor, 0.6f));
  block("Back", t, {0, 0.32f, -0.32f}, {1.0f, 0.65f, 0.08f}, laneColor);
  for (float x : {-0.52f, 0.52f}) {
    block("Hanger", t, {x, hanger * 0.5f, -0.34f}, {0.05f, hanger, 0.05f}, kSteel);
    block("Arm", t, {x, 0.28f, -0.05f}, {0.05f, 0.05f, 0.6f}, kSteel);
  }
  block("Yoke", t, {0, hanger, -0.34f}, {1.1f, 0.06f, 0.06f}, kSteel);
  block("Grip", t, {0, hanger + 0.06f, -0.34f}, {0.16f, 0.16f, 0.16f}, kCable, PrimitiveShape::Sphere);
  block("Bar", t, {0, 0.55f, 0.28f}, {1.0f, 0.05f, 0.05f}, kSteel);
  ride->playerStopPos = seat->transform();
  ride->splineFollower = follower;
  ride->splineComputer = path;
  ride->playerEndPos = path->transform()->child(0);
  return g;
}

GameObject* buildSlide(Transform* stair, const GateSetup& gate, Color laneColor) {
  const float L = gate.length, rise = gate.rise;
  const float deckZ = L - 0.75f, deckY = rise + 1.6f;
  // A wiggle down from the tower's deck to a kicker over the next stage's lip.
  const std::vector<Vector3> route = {
      {0, deckY, deckZ},
      {0.2f, deckY - 0.35f, L + 0.15f},
      {-0.2f, rise + 0.8f, L + 1.0f},
      {0.08f, rise + 0.45f, L + 1.8f},
      {0, rise + 0.55f, L + 2.4f},
  };
  SplineComputer* path = pathThrough("SlidePath", stair, route, {0, rise, L + RideBuilder::kLandingZ + 0.8f}, laneColor);

  // The chute: a trough along the curve, its floor just under the racer's feet.
  const std::vector<Vector3> curve = sampled(*path, stair, 24);
  Transform* pt = path->transform();
  for (size_t i = 0; i + 1 < curve.size(); ++i) {
    Vector3 a = curve[i] - Vector3{0, 0.05f, 0}, b = curve[i + 1] - Vector3{0, 0.05f, 0};
    beam("Chute", pt, a, b, 0.9f, 0.06f, (i / 2) % 2 ? laneColor : lighter(laneColor, 0.3f), 0.02f);
    Vector3 side = Vector3::Cross(Vector3::up(), (b - a).normalized()).normalized() * 0.45f;
    for (float s : {-1.0f, 1.0f})
      beam("Rim", pt, a + side * s + Vector3{0, 0.12f, 0}, b + side * s + Vector3{0, 0.12f, 0}, 0.07f, 0.24f, kWhite, 0.04f);
  }
  // Stilts under the chute, standing on the next stage.
  for (size_t i : {size_t(12), size_t(18)})
    if (i < curve.size()) {
      float h = curve[i].y - 0.05f - rise;
      if (h > 0.1f) block("Stilt", pt, {curve[i].x, rise + h * 0.5f, curve[i].z}, {0.08f, h, 0.08f}, kSteel);
    }

  GameObject* g = node("Slide", stair, {0, 0, 0});
  Transform* t = g->transform();
  auto* slide = g->AddComponent<SlideManager>();
  // The tower over the ramp's top: four legs from the gap's floor level and its deck.
  const float legTop = deckY - 0.08f, legBottom = -1.2f;
  for (float x : {-0.66f, 0.66f})
    for (float z : {deckZ - 0.5f, deckZ + 0.35f})
      block("Leg", t, {x, (legTop + legBottom) * 0.5f, z}, {0.09f, legTop - legBottom, 0.09f}, laneColor);
  block("Deck", t, {0, deckY - 0.08f, deckZ - 0.05f}, {1.4f, 0.1f, 1.0f}, lighter(laneColor, 0.45f));
  for (float x : {-0.66f, 0.66f}) block("Rail", t, {x, deckY + 0.35f, deckZ - 0.1f}, {0.06f, 0.06f, 0.9f}, kWhite);
  block("BackRail", t, {0, deckY + 0.35f, deckZ - 0.55f}, {1.38f, 0.06f, 0.06f}, kWhite);
  block("FlagPole", t, {0.62f, deckY + 0.8f, deckZ - 0.55f}, {0.04f, 0.8f, 0.04f}, kWhite, PrimitiveShape::Cylinder);
  block("Flag", t, {0.62f, deckY + 1.4f, deckZ - 0.32f}, {0.03f, 0.3f, 0.45f}, laneColor);
  GameObject* stop = node("PlayerStopPos", t, route.front());
  slide->playerStopPos = stop->transform();
  slide->splineComputer = path;
  return g;
}

}  // namespace

GameObject* RideBuilder::build(Transform* stair, const GateSetup& gate, Color laneColor) {
  if (!stair) return nullptr;
  switch (gate.ride.kind) {
    case RideKind::Lift: return buildLift(stair, gate, laneColor);
    case RideKind::Ride: return buildRide(stair, gate, laneColor);
    case RideKind::Slide: return buildSlide(stair, gate, laneColor);
    case RideKind::None: break;
  }
  return nullptr;
}

}  // namespace flurry
