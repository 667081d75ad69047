#include "race/route_walker.h"

#include <algorithm>
#include <cmath>

#include "platform/joystick.h"
#include "race/eliminater.h"
#include "race/player_controller.h"
#include "state/color_placer.h"
#include "state/level_behaiour.h"

namespace flurry {

namespace {
Vector3 flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

Stairs* ownStair(LevelBehaiour* level, int stage, int lane) {
  if (!level || stage < 0 || stage >= int(level->eliminaters.size()) || !level->eliminaters[size_t(stage)]) return nullptr;
  const auto& lanes = level->eliminaters[size_t(stage)]->Stairs_;
  return lane >= 0 && lane < int(lanes.size()) ? lanes[size_t(lane)].get() : nullptr;
}
}  // namespace

void RouteWalker::Start() {
  if (!racer) racer = gameObject()->GetComponent<PLayerController>();
  planSweep();
}

void RouteWalker::OnDisable() { Joystick::clearScripted(); }

// Row by row across the stage's tiles, turning at each end, so every tile is rolled over once.
void RouteWalker::planSweep() {
  waypoints_.clear();
  next_ = 0;
  step_ = Step::Sweep;
  stepTime_ = 0.0f;
  if (!level || stage_ >= int(level->tilesManager.size()) || !level->tilesManager[size_t(stage_)]) {
    step_ = level && stage_ < int(level->eliminaters.size()) ? Step::ToGate : Step::ToFinish;
    return;
  }
  std::vector<Vector3> tiles;
  for (const Ref<Transform>& t : level->tilesManager[size_t(stage_)]->tiles)
    if (t) tiles.push_back(t->position());
  if (tiles.empty()) {
    step_ = Step::ToGate;
    return;
  }
  std::sort(tiles.begin(), tiles.end(), [](Vector3 a, Vector3 b) { return a.z < b.z - 0.01f || (std::abs(a.z - b.z) <= 0.01f && a.x < b.x); });
  // Tiles under a hazard that stays in its place (ice spikes, a sweeper's circle) are left out:
  // a player rolls round those rather than through.
  // Hazards that sweep across the stage (rollers, swings) leave their strip of rows out too: it
  // is crossed once, quickly, between rows.
  std::vector<std::pair<Vector3, float>> keepOut;
  std::vector<Vector3> strips;
  for (GameObject* o : GameObject::FindGameObjectsWithTag("Obstacle")) {
    if (o->name == "Spikes") keepOut.push_back({o->transform()->position(), 2.0f});
    else if (o->name == "Bar" && o->transform()->parent())
      keepOut.push_back({o->transform()->parent()->position(), o->transform()->localScale.x + 0.9f});
    else if (o->name == "Roller" || o->name == "Head") strips.push_back(o->transform()->position());
  }
  auto blocked = [&](Vector3 p) {
    for (auto& [c, r] : keepOut)
      if (std::abs(c.y - p.y) < 2.5f && Vector3::Distance(flat(c), flat(p)) < r) return true;
    for (Vector3 c : strips)
      if (std::abs(c.y - p.y) < 3.5f && std::abs(c.z - p.z) < 1.3f) return true;
    return false;
  };
  bool leftToRight = tiles.front().x >= racer->transform()->position().x;
  for (std::size_t i = 0; i < tiles.size();) {
    std::size_t j = i;
    while (j < tiles.size() && std::abs(tiles[j].z - tiles[i].z) <= 0.01f) ++j;
    std::vector<Vector3> row(tiles.begin() + long(i), tiles.begin() + long(j));
    if (!leftToRight) std::reverse(row.begin(), row.end());
    // Both ends of each clear run of the row.
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (blocked(row[k])) continue;
      const bool runStart = k == 0 || blocked(row[k - 1]);
      const bool runEnd = k + 1 == row.size() || blocked(row[k + 1]);
      if (runStart || runEnd) waypoints_.push_back(row[k]);
    }
    leftToRight = !leftToRight;
    i = j;
  }
}

void RouteWalker::steerTo(Vector3 target) { steerAlong(flat(target - transform()->position())); }

// Hazards near the racer push the way it steers aside, the way a player dodges a roller it
// sees coming; a hit would cost the whole snow stock.
Vector3 RouteWalker::dodge(Vector3 dir) const {
  const Vector3 at = transform()->position();
  Vector3 push{};
  for (GameObject* o : GameObject::FindGameObjectsWithTag("Obstacle")) {
    Vector3 away = flat(at - o->transform()->position());
    if (std::abs(o->transform()->position().y - at.y) > 2.5f) continue;
    const float d = away.magnitude();
    if (d > kDodgeRadius || d < 1e-3f) continue;
    push = push + away * ((kDodgeRadius - d) / (kDodgeRadius * d));
  }
  const float m = dir.magnitude();
  return m > 1e-4f ? dir / m + push * 1.6f : push;
}

void RouteWalker::steerAlong(Vector3 dir) {
  dir = dodge(dir);
  const float m = dir.magnitude();
  if (m < 1e-4f) {
    Joystick::setScripted(0, 0);
    return;
  }
  Joystick::setScripted(dir.x / m, dir.z / m);
}

void RouteWalker::Update() {
  if (!racer || !level) return;
  PLayerController& p = *racer;
  const Vector3 at = transform()->position();
  Stairs* st = ownStair(level.get(), stage_, p.assignedStairIndex);
  if (p.levelWin) {
    finished_ = true;
    step_ = Step::Done;
  }
  if (step_ == Step::Done) {
    Joystick::setScripted(0, 0);
    return;
  }
  // Carried by a ride, or down after a knock: hands off the stick until it is back.
  if (!p.alive || p.isDead) {
    Joystick::setScripted(0, 0);
    return;
  }
  stepTime_ += Time::deltaTime;
  const int gates = int(level->eliminaters.size());

  // The racer moved on a stage by itself (a full ramp or the gate trigger): follow it.
  if (p.stage > stage_ && step_ != Step::Cross) {
    step_ = Step::Cross;
    stepTime_ = 0.0f;
  }

  switch (step_) {
    case Step::Sweep: {
      if (next_ >= waypoints_.size()) {
        step_ = Step::ToGate;
        stepTime_ = 0.0f;
        break;
      }
      // A waypoint under a hazard is given up after a while: the next one sweeps on.
      if (Vector3::Distance(flat(at), flat(waypoints_[next_])) < reach || stepTime_ > 4.0f) {
        ++next_;
        stepTime_ = 0.0f;
        break;
      }
      steerTo(waypoints_[next_]);
      break;
    }
    case Step::ToGate: {
      if (!st) {
        step_ = Step::ToFinish;
        break;
      }
      // The foot of the own lane, a step in front of the gate.
      Vector3 foot = st->transform()->position() - st->transform()->forward() * 0.8f;
      if (Vector3::Distance(flat(at), flat(foot)) < reach) {
        step_ = Step::Push;
        stepTime_ = 0.0f;
        break;
      }
      steerTo(foot);
      break;
    }
    case Step::Push: {
      if (!st) {
        step_ = Step::ToFinish;
        break;
      }
      // Up the lane; a ramp fills as the ball pushes its tip. Out of snow before it is full:
      // sweep the stage again.
      const bool ramp = level->eliminaters[size_t(stage_)]->type == 1;
      const float fill = st->fillerScalerParent ? st->fillerScalerParent->localScale.z : 1.0f;
      const float stock = p.trailRenderer ? p.trailRenderer->totalLengthDrawn : 0.0f;
      if (ramp && fill < 1.0f && stock <= 0.0f && stepTime_ > 0.5f) {
        planSweep();
        break;
      }
      // Keep to the lane's middle while walking its length.
      Vector3 lane = st->transform()->position();
      Vector3 fwd = flat(st->transform()->forward());
      Vector3 side = flat(at - lane) - fwd * Vector3::Dot(flat(at - lane), fwd);
      steerAlong(fwd - side * 1.5f);
      break;
    }
    case Step::Cross: {
      // Walk on up the lane until standing on the new stage's floor, then start its sweep.
      stage_ = p.stage;
      if (stage_ >= gates) {
        step_ = Step::ToFinish;
        break;
      }
      steerAlong({0, 0, 1});
      Vector3 floor = at;
      if (stage_ < int(level->tilesManager.size()) && level->tilesManager[size_t(stage_)] &&
          !level->tilesManager[size_t(stage_)]->tiles.empty() && level->tilesManager[size_t(stage_)]->tiles.front())
        floor = level->tilesManager[size_t(stage_)]->tiles.front()->position();
      if (stepTime_ > 0.3f && at.y > floor.y - 0.3f && at.z > floor.z - 0.5f) planSweep();
      break;
    }
    case Step::ToFinish: {
      steerAlong({0, 0, 1});
      break;
    }
    case Step::Done: break;
  }
}

}  // namespace flurry
