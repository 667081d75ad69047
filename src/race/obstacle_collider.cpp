#include "race/obstacle_collider.h"

#include "platform/physics.h"
#include "race/ai_controller.h"
#include "race/player_controller.h"

namespace flurry {

namespace {
// Bots carry their shield as `invincible`; a bot type without one is never shielded.
template <class Bot>
bool shielded(const Bot& bot) {
  if constexpr (requires { bot.invincible; }) return bot.invincible;
  else return false;
}
}  // namespace

void ObstacleCollider::Start() {
  player = gameObject()->GetComponent<PLayerController>();
  ai = gameObject()->GetComponent<AIcontroller>();
}

// The racer asks the physics world itself instead of waiting for collision notices: the player
// moves by a character controller, which gets none, and bots should meet obstacles by the same
// rule. Obstacles are triggers (they knock down, never push), so triggers count. Only the first
// step of an overlap counts, as a collision's first contact does.
void ObstacleCollider::FixedUpdate() {
  Transform* t = transform();
  const float s = t->lossyScale().y;
  const Vector3 feet = t->position();
  std::set<Object*> now;
  const std::vector<Vector3> body{feet + Vector3{0, 0.5f * s, 0}, feet + Vector3{0, 1.3f * s, 0}};
  for (Collider* c : Physics::OverlapSpheres(body, bodyRadius * s, "Obstacle", true)) {
    if (!c || c->transform()->IsChildOf(t)) continue;
    now.insert(c->gameObject());
  }
  bool fresh = false;
  for (Object* o : now) fresh = fresh || !touching_.count(o);
  touching_ = std::move(now);
  if (fresh) hitObstacle();
}

void ObstacleCollider::hitObstacle() {
  if (player && !player->invincible) {
    player->Death();
    return;
  }
  if (ai && !shielded(*ai)) ai->Death();
}

}  // namespace flurry
