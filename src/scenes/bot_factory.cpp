#include "scenes/bot_factory.h"

#include "extras/power_ups_manager.h"

#include "platform/animation.h"
#include "platform/character_visual.h"
#include "platform/log.h"
#include "platform/mesh_renderer.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/snow_trail.h"
#include "platform/trail_points.h"
#include "race/ai_controller.h"

namespace flurry {

namespace {
// The lane colours of the bots' stairs (0, 2, 3): blue, green, yellow.
const Color kBotColor[3] = {Color::hex(0x4B8BE8), Color::hex(0x5BC46A), Color::hex(0xF2B33D)};
}  // namespace

GameObject* buildBot(int index, Transform* parent) {
  if (index < 0 || index > 2) {
    Log::error("buildBot: index " + std::to_string(index) + " is not a bot (0..2); using " + std::to_string(((index % 3) + 3) % 3));
    index = ((index % 3) + 3) % 3;
  }
  const Color colour = kBotColor[index];
  GameObject* bot = GameObject::create("Bot" + std::to_string(index), parent);
  bot->tag = "Bot";
  Transform* t = bot->transform();

  GameObject* body = GameObject::create("Body", t);
  auto* cv = body->AddComponent<CharacterVisual>();
  cv->bodyColor = colour;
  cv->hatColor = Color::Lerp(colour, Color::white(), 0.6f);
  cv->height = 0.85f;

  GameObject* scaler = GameObject::create("BallScaler", t);
  scaler->transform()->localPosition = {0, 0.45f, 0.9f};
  scaler->transform()->localScale = {};
  GameObject* ball = GameObject::create("Ball", scaler->transform());
  ball->transform()->localScale = {0.5f, 0.5f, 0.5f};
  auto* ballLook = ball->AddComponent<MeshRenderer>();
  ballLook->shape = PrimitiveShape::Sphere;
  ballLook->material.color = Color::hex(0xFDFEFF);
  ballLook->castShadow = true;

  // Only the bag's child count is read: a bump against a bot with a heavier bag loses.
  GameObject* bag = GameObject::create("Bag", t);

  GameObject* shield = GameObject::create("Shield", t);
  shield->transform()->localPosition = {0, 0.8f, 0.45f};
  shield->transform()->localScale = {2.1f, 2.1f, 2.1f};
  auto* bubble = shield->AddComponent<MeshRenderer>();
  bubble->shape = PrimitiveShape::Sphere;
  bubble->material.color = Color(0.62f, 0.86f, 1.0f, 0.28f);
  bubble->material.shading = 0.6f;
  shield->SetActive(false);

  GameObject* furrow = GameObject::create("Furrow", t);
  auto* tp = furrow->AddComponent<TrailPoints>();
  tp->autoRecord = false;
  tp->width = 0.75f;
  tp->color = Color(0.72f, 0.82f, 0.95f, 0.9f);

  auto* agent = bot->AddComponent<NavMeshAgent>();
  // The speed a slow-down hands back, so a slow-down leaves a race as it found it.
  agent->speed = PowerUpsManager::kBotSpeed;
  agent->acceleration = 20.0f;
  agent->radius = 0.4f;
  // The bot turns itself towards its targets.
  agent->updateRotation = false;
  auto* anim = bot->AddComponent<Animator>();
  anim->controller = AnimatorController::racer();
  auto* col = bot->AddComponent<CapsuleCollider>();
  col->center = {0, 0.9f, 0};
  col->radius = 0.5f;
  col->height = 1.8f;
  auto* rb = bot->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  rb->freezeRotation = true;
  auto* trail = bot->AddComponent<SnowTrail>();

  auto* ai = bot->AddComponent<AIcontroller>();
  // Glides as fast as the agent walks; a bot's ball may grow past the player's largest, so a
  // bot that has gathered plenty is a threat to be kept clear of.
  ai->speed = 4.5f;
  ai->maxBallScale = 2.5f;
  ai->animator = anim;
  ai->agent = agent;
  ai->trailRenderer = trail;
  ai->ballScaler = scaler->transform();
  ai->toRotateBall = ball->transform();
  ai->shield = shield;
  ai->bodyCollider = col;
  ai->visual = cv;
  ai->trailView = tp;
  ai->Bag = bag;
  return bot;
}

}  // namespace flurry
