#include "scenes/player_factory.h"

#include <array>

#include "items/player_profile.h"
#include "platform/animation.h"
#include "platform/character_visual.h"
#include "platform/joystick.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/snow_trail.h"
#include "platform/trail_points.h"
#include "race/player_controller.h"
#include "scenes/scene_parts.h"

namespace flurry {

namespace {
// Hat band, trousers and skin per character, so the roster reads apart even at a glance from
// the race camera, beside the jacket colour the character list gives.
struct Look {
  Color hat, legs, skin;
  bool bag;
  float height;
};
const std::array<Look, 7> kLooks = {{
    {Color::hex(0x7FC8FF), Color::hex(0x3B4A6B), Color::hex(0xF6CDA8), true, 1.0f},
    {Color::hex(0xFFD35C), Color::hex(0x2B2B3A), Color::hex(0xE9B58C), true, 0.95f},
    {Color::hex(0xFFFFFF), Color::hex(0x2E6B52), Color::hex(0xF6CDA8), false, 1.05f},
    {Color::hex(0xFF8FA3), Color::hex(0x29407A), Color::hex(0xC98E6A), true, 1.0f},
    {Color::hex(0xE8574B), Color::hex(0x6B4A2B), Color::hex(0xF6CDA8), true, 0.9f},
    {Color::hex(0xBFE6FF), Color::hex(0x4A2B6B), Color::hex(0x9C6B4E), false, 1.0f},
    {Color::hex(0xFF4D4D), Color::hex(0x1E1E26), Color::hex(0xF0C6A0), true, 1.08f},
}};

}  // namespace

void dressCharacter(CharacterVisual* cv, int index) {
  auto profile = PlayerProfile::shipped();
  const auto& data = profile->playerData;
  const Look& look = kLooks[size_t(index) % kLooks.size()];
  cv->bodyColor = index < int(data.size()) ? data[size_t(index)].playerMat : Color::hex(0xE8574B);
  cv->hatColor = look.hat;
  cv->legColor = look.legs;
  cv->skinColor = look.skin;
  cv->showBag = look.bag;
  cv->height = look.height;
}

GameObject* buildPlayerCharacter(int index, Transform* parent, Joystick* joystick) {
  auto profile = PlayerProfile::shipped();
  const auto& data = profile->playerData;
  const std::string name = index < int(data.size()) ? data[size_t(index)].name : "Racer" + std::to_string(index);

  GameObject* p = GameObject::create(name, parent);
  p->SetActive(false);
  p->tag = "Player";
  p->AddComponent<CharacterController>();
  auto* agent = p->AddComponent<NavMeshAgent>();
  // The agent only walks the win (it plans from wherever steering left the racer).
  agent->speed = 4.0f;
  auto* anim = p->AddComponent<Animator>();
  anim->controller = AnimatorController::racer();
  auto* trail = p->AddComponent<SnowTrail>();
  auto* cv = p->AddComponent<CharacterVisual>();
  dressCharacter(cv, index);

  // The scaler sits on the ground just in front of the feet and the ball half a scale up and
  // forward of it, so a growing ball stays on the snow and grows away from the racer.
  GameObject* scaler = GameObject::create("BallScaler", p->transform());
  scaler->transform()->localPosition = {0, 0.0f, 0.45f};
  scaler->transform()->localScale = {};
  GameObject* roll = scenes::block("Ball", scaler->transform(), {0, 0.5f, 0.5f}, {1, 1, 1}, Color::hex(0xFDFEFF), PrimitiveShape::Sphere);
  roll->GetComponent<MeshRenderer>()->castShadow = true;
  // A couple of darker clumps make the roll visible.
  scenes::block("Clump", roll->transform(), {0.3f, 0.25f, 0.2f}, {0.35f, 0.35f, 0.35f}, Color::hex(0xE3ECF7), PrimitiveShape::Sphere);
  scenes::block("Clump", roll->transform(), {-0.25f, -0.3f, -0.15f}, {0.3f, 0.3f, 0.3f}, Color::hex(0xE3ECF7), PrimitiveShape::Sphere);

  GameObject* trailLook = GameObject::create("Trail", p->transform());
  trailLook->transform()->localPosition = {0, 0, 0.9f};
  auto* tp = trailLook->AddComponent<TrailPoints>();
  tp->width = 0.75f;
  tp->color = Color(0.72f, 0.82f, 0.95f, 0.9f);

  GameObject* shield = scenes::block("Shield", p->transform(), {0, 0.8f, 0.45f}, {2.1f, 2.1f, 2.1f}, Color(0.62f, 0.86f, 1.0f, 0.28f),
                            PrimitiveShape::Sphere);
  shield->GetComponent<MeshRenderer>()->material.shading = 0.6f;

  auto* pc = p->AddComponent<PLayerController>();
  pc->joystick = joystick;
  pc->trailRenderer = trail;
  pc->ballScaler = scaler->transform();
  pc->toRotateBall = roll->transform();
  pc->shield = shield;
  pc->visual = cv;
  pc->animator = anim;
  pc->playerAgent = agent;
  return p;
}

}  // namespace flurry
