#include "race/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/joystick.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "race/ai_controller.h"
#include "race/course_sight.h"
#include "race/eliminater.h"
#include "race/player_controller.h"
#include "race/race_context.h"
#include "state/level_behaiour.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {

// How far ahead along a lane the stick aims: short enough to hold a 1.4-unit ramp.
constexpr float kLaneLookAhead = 1.4f;
// Where the run-up to a lane starts, in front of the gate's edge.
constexpr float kRunUp = 2.2f;
constexpr float kWaypointReach = 0.9f;
// Steering this long while getting less far than this is being stuck (a ramp push takes under
// half a second); the player then backs off for a moment.
constexpr float kStuckSeconds = 3.0f;
constexpr float kStuckDistance = 0.5f;
constexpr float kBackOffSeconds = 0.8f;

}  // namespace

void Autopilot::Start() {
  state_ = seed != 0 ? seed : Random::next();
  if (state_ == 0) state_ = 0x9E3779B97F4A7C15ull;
  // The tutorial, the first race of all, is played with care: until it is won the game offers
  // nothing else.
  if (PlayerPrefs::GetInt(MyPlayerPrefs::Tutorial, 0) == 0) skill = std::max(skill, tutorialSkill);
}

void Autopilot::OnDisable() {
  if (steering) Joystick::setScripted(0, 0);
}

float Autopilot::uniform() {
  // xorshift64*: the autopilot's own stream leaves the race's draws alone.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return float((state_ * 0x2545F4914F6CDD1Dull) >> 40) / float(1ull << 24);
}

void Autopilot::refreshBots() {
  bots_.clear();
  for (GameObject* g : GameObject::FindGameObjectsWithTag("Bot"))
    if (auto* b = g->GetComponent<AIcontroller>()) bots_.push_back(b);
  hazards_.clear();
  for (GameObject* g : GameObject::FindGameObjectsWithTag("Obstacle")) hazards_.push_back(g);
}

void Autopilot::Update() {
  if (!steering) return;
  PLayerController* p = player ? player.get() : PLayerController::instance.get();
  RaceContext* race = RaceContext::current();
  LevelBehaiour* level = race && race->currentLevel ? race->currentLevel() : nullptr;
  if (!p || !level || p->levelWin || p->isDead || !p->alive) {
    Joystick::setScripted(0, 0);
    haveLast_ = false;
    watched_ = travelled_ = backOff_ = 0.0f;
    return;
  }
  const float dt = Time::deltaTime;
  const Vector3 pos = p->transform()->position();
  if (haveLast_) travelled_ += flat(pos - lastPos_).magnitude();
  lastPos_ = pos;
  haveLast_ = true;
  if (backOff_ > 0.0f) {
    backOff_ -= dt;
    Joystick::setScripted(backOffDir_.x, backOffDir_.z);
    return;
  }
  if ((botsRefresh_ -= dt) <= 0.0f) {
    refreshBots();
    botsRefresh_ = 1.0f;
  }

  bool onLane = false;
  Vector3 target = chooseTarget(p, level, onLane);
  Vector3 dir = flat(target - pos);
  if (dir.sqrMagnitude() < 1e-6f) dir = flat(p->transform()->forward());
  dir = dir.normalized();

  const float sloppy = std::clamp(1.0f - skill, 0.0f, 1.0f);
  if (!onLane) {
    // A human's line wanders a little, and now and then they stop to look.
    heading_ = std::clamp(heading_ + (uniform() - 0.5f) * 300.0f * sloppy * dt, -45.0f * sloppy, 45.0f * sloppy);
    dir = Quaternion::AngleAxis(heading_, Vector3::up()) * dir;
    dir = avoidBots(p, pos, dir);
    // Off its own lane, the gate's edge is a drop into the gap: keep back from it.
    const int k = p->stage;
    if (k >= 0 && k < int(level->eliminaters.size()) && level->eliminaters[size_t(k)]) {
      const float edge = level->eliminaters[size_t(k)]->transform()->position().z;
      if (pos.z > edge - 1.4f && dir.z > -0.4f) {
        dir.z = -0.4f;
        dir = dir.normalized();
      }
    }
    if (pause_ <= 0.0f && uniform() < 0.8f * sloppy * dt) pause_ = 0.4f + 1.2f * uniform();
  }
  if (pause_ > 0.0f) {
    pause_ -= dt;
    watched_ = travelled_ = 0.0f;
    Joystick::setScripted(0, 0);
    return;
  }
  // Pressed against what it cannot pass (a post by the fence, the tip of another racer's half
  // ramp): a player backs off, a little to the side unless a lane's walls hold it, and heads
  // for the next waypoint instead of the one it could not reach.
  watched_ += dt;
  if (watched_ >= kStuckSeconds) {
    if (travelled_ < kStuckDistance) {
      backOff_ = kBackOffSeconds;
      const float turn = onLane ? 0.0f : (uniform() - 0.5f) * 120.0f;
      backOffDir_ = Quaternion::AngleAxis(turn, Vector3::up()) * (dir * -1.0f);
      if (mode_ == Mode::Collect && !sweep_.empty()) sweepAt_ = (sweepAt_ + 1) % int(sweep_.size());
    }
    watched_ = travelled_ = 0.0f;
  }
  Joystick::setScripted(dir.x, dir.z);
}

Vector3 Autopilot::chooseTarget(PLayerController* p, LevelBehaiour* level, bool& onLane) {
  const Vector3 pos = p->transform()->position();
  const int k = p->stage;
  // Still on the way over the last gate passed (its ramp or staircase, or left at its foot by
  // a ride): follow its lane up.
  if (Eliminater* prev = gateBeingClimbed(level, k, pos))
    return laneTarget(laneX(prev), pos, prev->transform()->position().z, true, onLane);
  if (k >= int(level->eliminaters.size())) return finishTarget(level, pos);

  Eliminater* gate = level->eliminaters[size_t(k)].get();
  if (!gate) return pos;
  if (modeStage_ != k) {
    modeStage_ = k;
    mode_ = gate->type == 1 ? Mode::Collect : Mode::Build;
    sweep_.clear();
    newTrip();
  }
  if (gate->type == 1) {
    Stairs* own = gate->Stairs_.size() > size_t(kPlayerLane) ? gate->Stairs_[kPlayerLane].get() : nullptr;
    const float fill = own && own->fillerScalerParent ? own->fillerScalerParent->localScale.z : 1.0f;
    const float stock = p->trailRenderer ? p->trailRenderer->totalLengthDrawn : 0.0f;
    const float need = std::max(0.0f, 1.0f - fill);
    if (mode_ == Mode::Collect && stock >= need + snowMargin + extraSnow_) mode_ = Mode::Build;
    // Knocked down on the way, with the snow gone: back to the snow while still on the stage.
    if (mode_ == Mode::Build && stock < need && pos.z < gate->transform()->position().z - 0.2f) {
      mode_ = Mode::Collect;
      laneStage_ = -1;
      sweep_.clear();
      newTrip();
    }
    if (mode_ == Mode::Build && stock <= 0.0f && fill < 1.0f) {
      mode_ = Mode::Collect;
      sweep_.clear();
      newTrip();
    }
    if (mode_ == Mode::Collect) return collectTarget(level, k, pos);
  }
  return laneTarget(laneX(gate), pos, gate->transform()->position().z, laneStage_ == k, onLane);
}

// The snow meter says when there is enough; a careless player keeps sweeping a while past it.
// (Setting off short is no option: turning back on a ramp one lane wide drops the racer into the
// gap.)
void Autopilot::newTrip() { extraSnow_ = 0.6f * std::clamp(1.0f - skill, 0.0f, 1.0f) * uniform(); }

// To a run-up spot in front of the lane, then straight along the lane; once lined up the
// player keeps to it (turning back on a ramp or a staircase would drop it into the gap).
Vector3 Autopilot::laneTarget(float x, Vector3 pos, float gateZ, bool committed, bool& onLane) {
  if (!committed) {
    if (std::fabs(pos.x - x) < 0.45f && pos.z > gateZ - 3.2f && pos.z < gateZ - 1.2f) {
      laneStage_ = modeStage_;
    } else {
      return {x, pos.y, gateZ - kRunUp};
    }
  }
  onLane = true;
  return {x, pos.y, pos.z + kLaneLookAhead};
}

// A serpentine over the stage's snow, from the row nearest the player.
Vector3 Autopilot::collectTarget(LevelBehaiour* level, int stage, Vector3 pos) {
  if (sweep_.empty()) {
    if (stage >= int(level->tilesManager.size()) || !level->tilesManager[size_t(stage)]) return pos;
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, y = pos.y;
    for (auto& t : level->tilesManager[size_t(stage)]->tiles) {
      if (!t) continue;
      Vector3 q = t->position();
      minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
      minZ = std::min(minZ, q.z), maxZ = std::max(maxZ, q.z);
      y = q.y;
    }
    if (minX > maxX) return pos;
    std::vector<float> rows;
    for (float z = minZ + 0.3f; z <= maxZ - 0.2f; z += 1.6f) rows.push_back(z);
    if (rows.empty()) rows.push_back((minZ + maxZ) * 0.5f);
    const bool leftFirst = std::fabs(pos.x - minX) < std::fabs(pos.x - maxX);
    for (size_t i = 0; i < rows.size(); ++i) {
      const bool left = (i % 2 == 0) == leftFirst;
      sweep_.push_back({left ? minX + 0.2f : maxX - 0.2f, y, rows[i]});
      sweep_.push_back({left ? maxX - 0.2f : minX + 0.2f, y, rows[i]});
    }
    // Start at the waypoint nearest the player.
    sweepAt_ = 0;
    float best = 1e9f;
    for (size_t i = 0; i < sweep_.size(); ++i) {
      float d = flat(sweep_[i] - pos).magnitude();
      if (d < best) best = d, sweepAt_ = int(i);
    }
  }
  if (flat(sweep_[size_t(sweepAt_)] - pos).magnitude() < kWaypointReach) {
    sweepAt_ += 1;
    if (sweepAt_ >= int(sweep_.size())) {
      // Back the other way over the same snow.
      std::reverse(sweep_.begin(), sweep_.end());
      sweepAt_ = 1;
    }
  }
  return sweep_[size_t(sweepAt_)];
}

Vector3 Autopilot::avoidBots(PLayerController* p, Vector3 pos, Vector3 dir) {
  if (p->invincible) return dir;
  // A player looks up now and then; between looks a bot coming goes unseen.
  if ((attentionLeft_ -= Time::deltaTime) <= 0.0f) {
    attentionLeft_ = 0.7f;
    attentive_ = uniform() < 0.05f + 1.2f * std::clamp(skill, 0.0f, 1.0f);
  }
  if (!attentive_) return dir;
  Vector3 push{};
  for (auto& r : bots_) {
    AIcontroller* b = r.get();
    if (!b || !b->isActiveAndEnabled() || b->isDead || b->currentBallScale <= p->currentBallScale) continue;
    Vector3 d = flat(pos - b->transform()->position());
    float dist = d.magnitude();
    if (dist >= avoidRadius || dist < 1e-4f) continue;
    push = push + d * ((avoidRadius - dist) / (avoidRadius * dist)) * 2.5f;
  }
  // A hazard that knocks racers down is kept clear of as a bigger ball is.
  for (const Ref<GameObject>& r : hazards_) {
    GameObject* g = r.get();
    if (!g || !g->activeInHierarchy()) continue;
    Vector3 d = flat(pos - g->transform()->position());
    float dist = d.magnitude();
    if (dist >= hazardRadius || dist < 1e-4f) continue;
    push = push + d * ((hazardRadius - dist) / (hazardRadius * dist)) * 2.5f;
  }
  Vector3 out = dir + push;
  return out.sqrMagnitude() > 1e-6f ? out.normalized() : dir;
}

}  // namespace flurry
