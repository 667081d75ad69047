#include "race/enemy_health_bars.h"

#include <algorithm>

#include "platform/camera_brain.h"
#include "platform/physics.h"

namespace flurry {

namespace {
// Distance along the ray (origin + dir·t) at which it leaves the box [lo, hi].
float exitDistance(Vector3 origin, Vector3 dir, Vector3 lo, Vector3 hi) {
  float tExit = 1e9f;
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
  const float a[3] = {lo.x, lo.y, lo.z}, b[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    if (d[i] > 1e-6f) tExit = std::min(tExit, (b[i] - o[i]) / d[i]);
    else if (d[i] < -1e-6f) tExit = std::min(tExit, (a[i] - o[i]) / d[i]);
  }
  return std::max(0.0f, tExit);
}
}  // namespace

void EnemyHealthBars::Update() {
  look();
  countDeath();
  showBar();
}

// The race camera keeps the player's own racer in the middle of its view, so the ray passes
// through the player's body: it would otherwise hit it every frame and never reach an animal.
GameObject* EnemyHealthBars::lookedAt() const {
  VirtualCamera* cam = PlayerCamera.get();
  if (!cam) cam = Engine::current().system<CameraBrain>().activeCamera();
  if (!cam) return nullptr;
  Vector3 origin = cam->transform()->position();
  const Vector3 dir = cam->transform()->forward();
  float left = float(lookDistance);
  for (int tries = 0; tries < 4 && left > 0.0f; ++tries) {
    RaycastHit hit;
    if (!Physics::Raycast(origin, dir, hit, left)) return nullptr;
    GameObject* g = hit.gameObject();
    if (!g || !g->CompareTag("Player")) return g;
    Vector3 lo, hi;
    hit.collider->bounds(lo, hi);
    const float skip = hit.distance + exitDistance(hit.point, dir, lo, hi) + 0.01f;
    origin = origin + dir * skip;
    left -= skip;
  }
  return nullptr;
}

void EnemyHealthBars::look() {
  // With no animal about and none held, whatever the ray met could change nothing: skip it.
  if (CreatureAI::liveCount() == 0 && !currentlyLookingAtTarget) return;
  GameObject* hit = lookedAt();
  if (!hit) return;
  const float dt = Time::deltaTime;
  if (hit->CompareTag(AnimalAITag)) {
    if (updateTimer > 0.5f) {
      currentlyLookingAtTarget = true;
      currentTarget = hit;
      currentAnimalSystem = hit->GetComponentInParent<CreatureAI>();
      if (healthBarText && currentAnimalSystem) healthBarText->text = " " + currentAnimalSystem->displayName;
      if (healthBarSlider && currentAnimalSystem) healthBarSlider->maxValue = currentAnimalSystem->startingHealth;
      updateTimer = 0.0f;
    }
    lookAwayTimer = 0.0f;
    updateTimer += dt;
  } else {
    lookAwayTimer += dt;
    if (lookAwayTimer > float(lookAwaySeconds)) {
      currentTarget = nullptr;
      currentlyLookingAtTarget = false;
    }
  }
}

void EnemyHealthBars::countDeath() {
  if (!deathTimerActive) return;
  deathTimer += Time::deltaTime;
  if (deathTimer > 1.0f) {
    if (HealthBarCanvas) HealthBarCanvas->SetActive(false);
    currentTarget = nullptr;
    currentlyLookingAtTarget = false;
    deathTimerActive = false;
  }
}

void EnemyHealthBars::showBar() {
  if (currentlyLookingAtTarget && !deathTimerActive) {
    if (HealthBarCanvas) HealthBarCanvas->SetActive(true);
    const float health = currentAnimalSystem ? currentAnimalSystem->currentHealth : 0.0f;
    if (healthBarSlider) healthBarSlider->setValue(health);
    if (health <= 0.0f) deathTimerActive = true;
  } else if (!currentlyLookingAtTarget) {
    if (HealthBarCanvas) HealthBarCanvas->SetActive(false);
  }
}

}  // namespace flurry
