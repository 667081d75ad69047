#include "platform/character_visual.h"

#include <cctype>
#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/render_world.h"
#include "platform/time.h"

namespace flurry {

namespace {
constexpr const char* kPoseNames[] = {"Stand", "Walk", "KnockedDown", "Slide", "Kick", "Dance", "Run", "Fall"};

float easeOut(float t) {
  t = Mathf::Clamp01(t);
  return 1 - (1 - t) * (1 - t);
}

// Proportions, in units at height 1.
constexpr float kHip = 0.5f;        // top of the legs
constexpr float kLegLen = 0.5f;
constexpr float kShoulderY = 1.02f;
constexpr float kShoulderX = 0.31f;
constexpr float kArmLen = 0.44f;
constexpr float kHeadY = 1.33f;
}  // namespace

CharacterPose CharacterVisual::poseFromName(std::string_view name) {
  std::string n;
  for (char c : name) n += char(std::tolower(static_cast<unsigned char>(c)));
  if (n == "walk" || n == "walking" || n == "1") return CharacterPose::Walk;
  if (n == "run" || n == "running") return CharacterPose::Run;
  if (n == "knockeddown" || n == "knocked" || n == "dead" || n == "hit" || n == "2") return CharacterPose::KnockedDown;
  if (n == "slide") return CharacterPose::Slide;
  if (n == "kick") return CharacterPose::Kick;
  if (n == "dance" || n == "victory") return CharacterPose::Dance;
  if (n == "fall" || n == "falling") return CharacterPose::Fall;
  return CharacterPose::Stand;
}

const char* CharacterVisual::poseName(CharacterPose p) {
  size_t i = size_t(p);
  return i < std::size(kPoseNames) ? kPoseNames[i] : "Stand";
}

void CharacterVisual::setPose(CharacterPose p) {
  if (p != pose) poseTime = 0;
  pose = p;
  lastPose_ = p;
}

void CharacterVisual::Update() {
  // The animator (or the game) may write `pose` directly: notice the change here.
  if (pose != lastPose_) {
    lastPose_ = pose;
    poseTime = 0;
  }
  poseTime += Time::deltaTime;
}

void CharacterVisual::OnEnable() { Engine::current().system<RenderWorld>().add(this); }
void CharacterVisual::OnDisable() {
  if (auto* w = Engine::current().findSystem<RenderWorld>()) w->remove(this);
}

std::vector<CharacterPart> CharacterVisual::parts() const { return partsFor(pose, poseTime); }

std::vector<CharacterPart> CharacterVisual::partsFor(CharacterPose p, float t) const {
  // Each pose is a handful of numbers: how the whole body leans or spins about the feet, how
  // high it bobs, and the swing of each limb about its hip or shoulder (degrees about x, which
  // swings forward (positive) or back, and about z, which lifts sideways away from the body).
  float bob = 0, crouch = 0;
  Quaternion whole;                  // about the feet
  Vector3 wholeShift{};              // after the rotation
  float legL = 0, legR = 0;          // forward swing
  float legSpread = 0;               // sideways
  float armL = 0, armR = 0;          // forward swing
  float armLiftL = 8, armLiftR = 8;  // away from the body
  float headNod = 0, bodyLean = 0;

  const float cycle = t * animationSpeed;
  switch (p) {
    case CharacterPose::Stand: {
      bob = 0.012f * std::sin(t * 2.2f);
      armLiftL = armLiftR = 8 + 2 * std::sin(t * 2.2f);
      break;
    }
    case CharacterPose::Walk:
    case CharacterPose::Run: {
      bool run = p == CharacterPose::Run;
      float w = (run ? 13.0f : 9.0f) * cycle;
      float amp = run ? 42.0f : 30.0f;
      legL = amp * std::sin(w);
      legR = -legL;
      armL = -amp * 1.1f * std::sin(w);
      armR = -armL;
      bob = (run ? 0.07f : 0.045f) * std::fabs(std::sin(w));
      bodyLean = run ? 14.0f : 5.0f;
      armLiftL = armLiftR = run ? 14.0f : 10.0f;
      break;
    }
    case CharacterPose::KnockedDown: {
      // Topples backwards onto the snow and lies there, arms flung out.
      float k = easeOut(t / 0.35f);
      whole = Quaternion::AngleAxis(-82.0f * k, Vector3::right());
      wholeShift = Vector3{0, 0.18f * k, -0.15f * k};
      armLiftL = armLiftR = 8 + 70 * k;
      legSpread = 12 * k;
      headNod = -10 * k;
      // A little wobble as it lands, so the fall reads as a bump rather than a cut.
      if (t > 0.35f && t < 0.8f) wholeShift.y += 0.05f * std::sin((t - 0.35f) * 14.0f) * (0.8f - t);
      break;
    }
    case CharacterPose::Slide: {
      // Crouched, leaning back, arms out for balance.
      crouch = 0.16f;
      bodyLean = -22;
      legL = legR = 38;
      armLiftL = armLiftR = 68 + 6 * std::sin(t * 6);
      armL = armR = 10;
      bob = 0.01f * std::sin(t * 18);
      break;
    }
    case CharacterPose::Kick: {
      // Wind up (0–0.15 s), swing through (to 0.3 s), recover (to 0.6 s).
      float swing;
      if (t < 0.15f) swing = -35 * easeOut(t / 0.15f);
      else if (t < 0.3f) swing = -35 + 120 * easeOut((t - 0.15f) / 0.15f);
      else swing = 85 * (1 - easeOut((t - 0.3f) / 0.3f));
      legR = swing;
      armL = swing * 0.4f;
      armR = -swing * 0.4f;
      armLiftL = armLiftR = 25;
      bodyLean = -swing * 0.08f;
      break;
    }
    case CharacterPose::Dance: {
      // Spins on the spot and hops, arms waving overhead.
      whole = Quaternion::AngleAxis(std::fmod(t * 300.0f, 360.0f), Vector3::up());
      bob = 0.12f * std::fabs(std::sin(t * 7.0f));
      armLiftL = 150 + 20 * std::sin(t * 7.0f);
      armLiftR = 150 - 20 * std::sin(t * 7.0f);
      legL = 15 * std::sin(t * 7.0f);
      legR = -legL;
      headNod = 8 * std::sin(t * 7.0f);
      break;
    }
    case CharacterPose::Fall: {
      // Flailing in the air, tipping forward.
      whole = Quaternion::AngleAxis(18.0f * easeOut(t / 0.5f), Vector3::right());
      armLiftL = 120 + 35 * std::sin(t * 16);
      armLiftR = 120 + 35 * std::sin(t * 16 + 2);
      legL = 25 * std::sin(t * 12);
      legR = -legL;
      legSpread = 10;
      break;
    }
  }

  const float s = height;
  auto place = [&](Vector3 local) { return (whole * (local * s)) + wholeShift * s; };
  auto limb = [&](Vector3 pivot, Quaternion swing, float len) {
    return pivot + swing * Vector3{0, -len * 0.5f, 0};
  };

  std::vector<CharacterPart> out(kPartCount);
  const float hipY = kHip - crouch + bob;
  // The upper body leans about the hips.
  Quaternion lean = Quaternion::AngleAxis(bodyLean, Vector3::right());
  Vector3 hip{0, hipY, 0};
  auto upper = [&](Vector3 fromHip) { return hip + lean * fromHip; };

  auto set = [&](Part i, PrimitiveShape shape, Vector3 localPos, Quaternion localRot, Vector3 scale, Color c) {
    out[size_t(i)] = {shape, place(localPos), whole * localRot, scale * s, c};
  };

  for (int side = -1; side <= 1; side += 2) {
    bool left = side < 0;
    Quaternion swing = Quaternion::AngleAxis(-(left ? legL : legR), Vector3::right()) *
                       Quaternion::AngleAxis(float(side) * legSpread, Vector3::forward());
    Vector3 pivot{0.12f * float(side), hipY, 0};
    set(left ? kLeftLeg : kRightLeg, PrimitiveShape::Capsule, limb(pivot, swing, kLegLen), swing, {0.2f, 0.27f, 0.2f}, legColor);
  }
  set(kBody, PrimitiveShape::Capsule, upper({0, 0.3f, 0}), lean, {0.52f, 0.34f, 0.44f}, bodyColor);
  set(kBag, PrimitiveShape::Box, upper({0, 0.34f, -0.27f}), lean, showBag ? Vector3{0.38f, 0.42f, 0.18f} : Vector3{}, bagColor);
  Quaternion headRot = lean * Quaternion::AngleAxis(headNod, Vector3::right());
  Vector3 neck = upper({0, kHeadY - kHip, 0});
  set(kHead, PrimitiveShape::Sphere, neck, headRot, {0.5f, 0.48f, 0.48f}, skinColor);
  const Color eye = Color::hex(0x2B2B3A);
  set(kLeftEye, PrimitiveShape::Box, neck + headRot * Vector3{-0.09f, 0.03f, 0.225f}, headRot, {0.06f, 0.09f, 0.04f}, eye);
  set(kRightEye, PrimitiveShape::Box, neck + headRot * Vector3{0.09f, 0.03f, 0.225f}, headRot, {0.06f, 0.09f, 0.04f}, eye);
  set(kHat, PrimitiveShape::Cylinder, neck + headRot * Vector3{0, 0.2f, 0}, headRot, showHat ? Vector3{0.44f, 0.07f, 0.44f} : Vector3{}, hatColor);
  set(kPompom, PrimitiveShape::Sphere, neck + headRot * Vector3{0, 0.31f, 0}, headRot, showHat ? Vector3{0.15f, 0.15f, 0.15f} : Vector3{}, bodyColor);
  for (int side = -1; side <= 1; side += 2) {
    bool left = side < 0;
    // Positive lift raises the arm away from the body on its own side.
    Quaternion swing = lean * Quaternion::AngleAxis(-(left ? armL : armR), Vector3::right()) *
                       Quaternion::AngleAxis(float(side) * (left ? armLiftL : armLiftR), Vector3::forward());
    Vector3 pivot = upper({kShoulderX * float(side), kShoulderY - kHip, 0});
    set(left ? kLeftArm : kRightArm, PrimitiveShape::Capsule, limb(pivot, swing, kArmLen), swing, {0.15f, 0.22f, 0.15f}, bodyColor);
  }
  return out;
}

}  // namespace flurry
