#include "goldrush/gold_runner_pilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "goldrush/buy_point.h"
#include "goldrush/gold_battery.h"
#include "goldrush/gold_door_behaviour.h"
#include "goldrush/gold_pathmanager.h"
#include "goldrush/gold_rush_manager.h"
#include "goldrush/player_cont.h"
#include "platform/joystick.h"
#include "platform/time.h"

namespace flurry {

namespace {
Vector3 flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void GoldRunnerPilot::OnDisable() { Joystick::setScripted(0.0f, 0.0f); }

void GoldRunnerPilot::steer(Vector3 dir) {
  dir = flat(dir);
  const float len = dir.magnitude();
  if (len < 1e-4f) {
    Joystick::setScripted(0.0f, 0.0f);
    return;
  }
  // Full deflection until close, then gently onto the spot.
  if (len > 1.0f) dir = dir * (1.0f / len);
  Joystick::setScripted(dir.x, dir.z);
}

// The nearest battery lying loose or at home with its collider on (one growing back cannot be
// taken), not one already on the pile.
bool GoldRunnerPilot::nearestBattery(Vector3 from, Vector3& out, const PlayerCont* p) const {
  float best = 1e9f;
  const GoldRushManager* m = GoldRushManager::instance.get();
  for (const Ref<GoldBattery>& ref : batteries_) {
    const GoldBattery* b = ref.get();
    if (!b || !b->gameObject()->activeInHierarchy() || !b->coll || !b->coll->enabled()) continue;
    GameObject* g = b->gameObject();
    if (p && p->backBattery && g->transform()->IsChildOf(p->backBattery.get())) continue;
    Vector3 at = g->transform()->position();
    // Loose batteries that fell off the yard (into the water, onto a path out of reach) are left.
    if (at.y < -0.5f) continue;
    float d = Vector3::Distance(flat(at), flat(from));
    if (m && m->monsterRun && m->Monsters)
      // Keep clear of monsters: a battery next to one costs more than its distance.
      for (int i = 0; i < m->Monsters->transform()->childCount(); ++i) {
        const float near = Vector3::Distance(flat(at), flat(m->Monsters->transform()->child(i)->position()));
        if (near < fleeRadius) d += (fleeRadius - near) * 2.0f;
      }
    if (d < best) best = d, out = at;
  }
  return best < 1e8f;
}

Vector3 GoldRunnerPilot::pathTarget(const PlayerCont* p, const GoldPathmanager* path) const {
  const Vector3 origin = path->transform()->position();
  const Vector3 pos = p->transform()->position();
  const float len = 1.2f * float(path->meshes.size());
  // Line up in front of the doorway, then walk straight along the planks to the goal.
  if (pos.z < origin.z - 0.3f && std::fabs(pos.x - origin.x) > 0.35f) return {origin.x, 0.0f, origin.z - 1.6f};
  return {origin.x, 0.0f, origin.z + len + 2.5f};
}

Vector3 GoldRunnerPilot::goldRunTarget(PlayerCont* p, bool& stand) {
  stand = false;
  GoldRushManager* m = GoldRushManager::instance.get();
  const Vector3 pos = p->transform()->position();
  if (!m) return pos;
  Vector3 battery;
  const bool haveBattery = nearestBattery(pos, battery, p);
  const int carried = std::max(0, p->currentBatteryCollect);
  // A path behind an open door comes first: it completes the run.
  for (const Ref<GoldPathmanager>& pr : m->paths) {
    const GoldPathmanager* path = pr.get();
    if (!path || path->finished() || !path->door || !path->door->isOpen) continue;
    const int left = int(path->meshes.size()) - path->currentPath;
    const int want = std::min(left, p->maxBatteryCollect);
    const bool onPlanks = pos.z > path->transform()->position().z - 0.2f;
    if (carried >= want || (onPlanks && carried > 0) || !haveBattery) {
      doing = "build";
      return pathTarget(p, path);
    }
    doing = "collect";
    return battery;
  }
  for (const Ref<GoldPathmanager>& pr : m->paths) {
    const GoldPathmanager* path = pr.get();
    const BuyPoint* bp = path ? path->buyPoint.get() : nullptr;
    if (!bp || !bp->gameObject()->activeInHierarchy()) continue;
    const int left = std::max(0, bp->purchaseAmount - bp->paid());
    const Vector3 pad = bp->transform()->position();
    const bool onPad = Vector3::Distance(flat(pos), flat(pad)) < 0.45f;
    const int want = std::min(std::max(1, left), p->maxBatteryCollect);
    if ((onPad && carried > 0) || carried >= want || (!haveBattery && carried > 0)) {
      doing = "pay";
      stand = onPad;
      return pad;
    }
    doing = "collect";
    return haveBattery ? battery : pos;
  }
  doing = "wait";
  stand = true;
  return pos;
}

Vector3 GoldRunnerPilot::monsterRunDirection(PlayerCont* p) {
  GoldRushManager* m = GoldRushManager::instance.get();
  const Vector3 pos = p->transform()->position();
  Vector3 battery;
  Vector3 dir = nearestBattery(pos, battery, p) ? flat(battery - pos).normalized() : Vector3{};
  Vector3 away{};
  if (m && m->Monsters)
    for (int i = 0; i < m->Monsters->transform()->childCount(); ++i) {
      const Vector3 at = m->Monsters->transform()->child(i)->position();
      const Vector3 d = flat(pos - at);
      const float dist = d.magnitude();
      if (dist < fleeRadius && dist > 1e-3f) away = away + d * ((fleeRadius - dist) / (fleeRadius * dist));
    }
  doing = away.sqrMagnitude() > 0.04f ? "flee" : "collect";
  dir = dir + away * 2.5f;
  // Stay in the yard, short of the doors: out on a path there is no way round a monster.
  if (m && !m->paths.empty() && m->paths[0]) {
    const float keepBelow = m->paths[0]->transform()->position().z - 3.0f;
    if (pos.z > keepBelow) dir.z -= pos.z - keepBelow;
  }
  return dir;
}

// Pressed against something for a while: step aside for a moment.
Vector3 GoldRunnerPilot::unstick(Vector3 dir, Vector3 pos) {
  if (sidestepLeft_ > 0.0f) {
    sidestepLeft_ -= Time::deltaTime;
    return sidestep_;
  }
  const float moved = Vector3::Distance(flat(pos), flat(lastPos_));
  lastPos_ = pos;
  if (dir.sqrMagnitude() < 1e-4f || moved > 0.02f) {
    stillFor_ = 0.0f;
    return dir;
  }
  stillFor_ += Time::deltaTime;
  if (stillFor_ < 1.0f) return dir;
  stillFor_ = 0.0f;
  sidestepLeft_ = 0.5f;
  sidestep_ = Vector3{-dir.z, 0.0f, dir.x} - dir * 0.3f;
  return sidestep_;
}

// The yard's batteries, looked up again only when the reward bar has made more (a dropped
// battery keeps its handle wherever it falls).
void GoldRunnerPilot::refreshBatteries() {
  const GoldRushManager* m = GoldRushManager::instance.get();
  const int made = m && m->tilesParent ? m->tilesParent->childCount() : 0;
  if (made == batteriesMade_ && !batteries_.empty()) return;
  batteriesMade_ = made;
  batteries_.clear();
  for (GameObject* g : GameObject::FindGameObjectsWithTag("GoldBat"))
    if (auto* b = g->GetComponent<GoldBattery>()) batteries_.push_back(Ref<GoldBattery>(b));
}

void GoldRunnerPilot::Update() {
  PlayerCont* p = runner ? runner.get() : PlayerCont::instance.get();
  if (!p || Time::deltaTime <= 0.0f) return;
  refreshBatteries();
  if (!p->canControll || p->isDead) {
    Joystick::setScripted(0.0f, 0.0f);
    return;
  }
  const Vector3 pos = p->transform()->position();
  Vector3 dir;
  if (GoldRushManager::isMonsterRun()) {
    dir = monsterRunDirection(p);
  } else {
    bool stand = false;
    const Vector3 target = goldRunTarget(p, stand);
    dir = stand ? Vector3{} : flat(target - pos);
    // Slow down onto a pad so it stops on it rather than beyond it.
    if (!stand && std::string(doing) == "pay" && dir.magnitude() < 1.0f) dir = dir * std::max(0.3f, dir.magnitude());
  }
  steer(unstick(dir, pos));
}

}  // namespace flurry
