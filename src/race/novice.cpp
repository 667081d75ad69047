#include "race/novice.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/joystick.h"
#include "platform/random.h"
#include "platform/time.h"
#include "race/course_sight.h"
#include "race/eliminater.h"
#include "race/player_controller.h"
#include "race/race_context.h"
#include "state/level_behaiour.h"

namespace flurry {

namespace {
constexpr float kWander = 30.0f, kLaneWander = 20.0f;  // degrees
constexpr float kErrorEvery = 0.3f, kErrorRate = 100.0f;  // seconds, degrees a second
constexpr float kReach = 0.7f;       // a tile counts as rolled over this close
constexpr int kRemembered = 4;       // tiles it does not go back to at once
constexpr float kLaneLookAhead = 2.0f;
constexpr float kRunUp = 2.2f;
constexpr float kClearance = 2.5f;   // from a hazard it has learnt
constexpr float kStuckSeconds = 3.0f, kStuckDistance = 0.5f, kBackOffSeconds = 0.8f;
}  // namespace

void NovicePlayer::Start() {
  state_ = seed != 0 ? seed : Random::next();
  if (state_ == 0) state_ = 0x2545F4914F6CDD1Dull;
}

void NovicePlayer::OnDisable() { Joystick::setScripted(0, 0); }

float NovicePlayer::uniform() {
  // xorshift64*: its own stream leaves the race's draws alone.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return float((state_ * 0x2545F4914F6CDD1Dull) >> 40) / float(1ull << 24);
}

void NovicePlayer::Update() {
  PLayerController* p = player ? player.get() : PLayerController::instance.get();
  RaceContext* race = RaceContext::current();
  LevelBehaiour* level = race && race->currentLevel ? race->currentLevel() : nullptr;
  if (!p || !level || p->levelWin || !p->alive) {
    Joystick::setScripted(0, 0);
    seen_.clear();
    haveLast_ = false;
    watched_ = travelled_ = backOff_ = 0.0f;
    return;
  }
  const float dt = Time::deltaTime;
  const Vector3 pos = p->transform()->position();
  if (p->isDead && !wasDown_) noteHit(pos);
  wasDown_ = p->isDead;
  // Like anyone who knows their thumb is slow, it aims from where it will be by the time its
  // stick acts, going on as it goes now.
  Vector3 ahead = pos;
  if (haveLast_) {
    travelled_ += flat(pos - lastPos_).magnitude();
    if (dt > 0.0f) ahead = pos + flat(pos - lastPos_) * (kReaction / dt);
  }
  lastPos_ = pos;
  haveLast_ = true;

  bool onLane = false;
  Vector3 dir = flat(chooseTarget(p, level, ahead, onLane) - ahead);
  if (dir.sqrMagnitude() < 1e-6f) dir = flat(p->transform()->forward());
  dir = dir.normalized();
  // The thumb drifts: every 0.3 s towards a new error of up to kWander either way, at 100
  // degrees a second.
  if ((errorLeft_ -= dt) <= 0.0f) errorLeft_ = kErrorEvery, errorGoal_ = (uniform() * 2.0f - 1.0f) * kWander;
  error_ += std::clamp(errorGoal_ - error_, -kErrorRate * dt, kErrorRate * dt);
  const float wander = onLane ? error_ * (kLaneWander / kWander) : error_;
  dir = Quaternion::AngleAxis(wander, Vector3::up()) * dir;
  if (!onLane) {
    dir = keepClear(pos, dir);
    // The gap beyond the gate's edge is plain to see: off its lane it does not walk into it.
    const int k = p->stage;
    if (k >= 0 && k < int(level->eliminaters.size()) && level->eliminaters[size_t(k)]) {
      const float edge = level->eliminaters[size_t(k)]->transform()->position().z;
      if (pos.z > edge - 1.4f && pos.z < edge && dir.z > -0.4f) dir = Vector3{dir.x, 0.0f, -0.4f}.normalized();
    }
  }

  // Pressed against what it cannot pass, it backs off for a moment (that is a decision too,
  // taken as late as any other).
  if (backOff_ > 0.0f) {
    backOff_ -= dt;
    dir = backOffDir_;
  } else if ((watched_ += dt) >= kStuckSeconds) {
    if (travelled_ < kStuckDistance && !p->isDead) {
      backOff_ = kBackOffSeconds;
      const float turn = onLane ? 0.0f : (uniform() - 0.5f) * 120.0f;
      backOffDir_ = Quaternion::AngleAxis(turn, Vector3::up()) * (dir * -1.0f);
      tile_ = nullptr;
    }
    watched_ = travelled_ = 0.0f;
  }

  // It acts on what it saw a reaction time ago; until then the stick stays where it was.
  seen_.push_back({Time::time, dir});
  const Decision* acting = nullptr;
  while (seen_.size() > 1 && seen_[1].at <= Time::time - kReaction) seen_.pop_front();
  if (seen_.front().at <= Time::time - kReaction) acting = &seen_.front();
  if (acting) Joystick::setScripted(acting->dir.x, acting->dir.z);
  else if (seen_.size() == 1) Joystick::setScripted(0, 0);
}

void NovicePlayer::noteHit(Vector3 pos) {
  GameObject* nearest = nullptr;
  float best = kClearance;
  for (GameObject* g : GameObject::FindGameObjectsWithTag("Obstacle")) {
    if (!g || !g->activeInHierarchy()) continue;
    const float d = flat(g->transform()->position() - pos).magnitude();
    if (d < best) best = d, nearest = g;
  }
  if (!nearest) return;
  for (const Ref<GameObject>& k : learnt_)
    if (k.get() == nearest) return;
  learnt_.push_back(nearest);
}

Vector3 NovicePlayer::keepClear(Vector3 pos, Vector3 dir) {
  Vector3 push{};
  for (const Ref<GameObject>& r : learnt_) {
    GameObject* g = r.get();
    if (!g || !g->activeInHierarchy()) continue;
    Vector3 d = flat(pos - g->transform()->position());
    const float dist = d.magnitude();
    if (dist >= kClearance || dist < 1e-4f) continue;
    push = push + d * ((kClearance - dist) / (kClearance * dist)) * 2.5f;
  }
  Vector3 out = dir + push;
  return out.sqrMagnitude() > 1e-6f ? out.normalized() : dir;
}

Vector3 NovicePlayer::chooseTarget(PLayerController* p, LevelBehaiour* level, Vector3 pos, bool& onLane) {
  const int k = p->stage;
  // On the way over the last gate passed: on up its lane.
  if (Eliminater* prev = gateBeingClimbed(level, k, pos)) {
    onLane = true;
    return {laneX(prev), pos.y, pos.z + kLaneLookAhead};
  }
  if (k >= int(level->eliminaters.size())) return finishTarget(level, pos);
  Eliminater* gate = level->eliminaters[size_t(k)].get();
  if (!gate) return pos;
  if (modeStage_ != k) {
    modeStage_ = k;
    mode_ = gate->type == 1 ? Mode::Collect : Mode::Build;
    goingDown_ = false;
    tile_ = nullptr;
    rolled_.clear();
  }
  const float gateZ = gate->transform()->position().z;
  if (gate->type == 1) {
    Stairs* own = gate->Stairs_.size() > size_t(kPlayerLane) ? gate->Stairs_[kPlayerLane].get() : nullptr;
    const float fill = own && own->fillerScalerParent ? own->fillerScalerParent->localScale.z : 1.0f;
    const float stock = p->trailRenderer ? p->trailRenderer->totalLengthDrawn : 0.0f;
    const float need = std::max(0.0f, 1.0f - fill);
    if (mode_ == Mode::Collect && stock >= std::min(kSomeSnow, need + 0.02f)) mode_ = Mode::Build;
    if (mode_ == Mode::Build && stock <= 0.0f && fill < 1.0f) {
      // Out of snow: down off the ramp (or back from its foot) to the snow.
      if (pos.z > gateZ - 1.0f) {
        goingDown_ = true;
        onLane = pos.z > gateZ - 0.2f;
        return {laneX(gate), pos.y, gateZ - kRunUp - 1.0f};
      }
      mode_ = Mode::Collect;
      goingDown_ = false;
      tile_ = nullptr;
    }
    if (mode_ == Mode::Collect) return snowTarget(level, k, pos);
  }
  return laneTarget(gate, pos, onLane);
}

// It looks at its lane and pushes the stick towards a point a little way up the lane's line, so
// that it closes on the line as it goes; off the line at the gate's edge it works sideways
// towards the opening rather than into the fence, and in another racer's lane it backs out.
Vector3 NovicePlayer::laneTarget(Eliminater* gate, Vector3 pos, bool& onLane) {
  const float x = laneX(gate), gateZ = gate->transform()->position().z;
  const float off = std::fabs(pos.x - x);
  onLane = off < 0.5f && pos.z > gateZ - 1.5f;
  if (!onLane && pos.z > gateZ - 0.1f) return {pos.x, pos.y, gateZ - 1.6f};
  if (!onLane && pos.z > gateZ - 1.2f) return {x, pos.y, pos.z - 0.3f};
  return {x, pos.y, pos.z + kLaneLookAhead};
}

// The nearest snow in sight that it has not just rolled over.
Vector3 NovicePlayer::snowTarget(LevelBehaiour* level, int stage, Vector3 pos) {
  if (tile_ && flat(tile_->position() - pos).magnitude() < kReach) {
    rolled_.push_back(tile_.get());
    if (int(rolled_.size()) > kRemembered) rolled_.pop_front();
    tile_ = nullptr;
  }
  if (!tile_) {
    if (stage >= int(level->tilesManager.size()) || !level->tilesManager[size_t(stage)]) return pos;
    Transform* inSight = nullptr;
    Transform* anywhere = nullptr;
    float bestSight = kSight, bestAny = 1e9f;
    for (const Ref<Transform>& r : level->tilesManager[size_t(stage)]->tiles) {
      Transform* t = r.get();
      if (!t || std::find(rolled_.begin(), rolled_.end(), t) != rolled_.end()) continue;
      const Vector3 q = t->position();
      const float d = flat(q - pos).magnitude();
      if (d < bestAny) bestAny = d, anywhere = t;
      if (q.z > pos.z - 1.0f && d < bestSight) bestSight = d, inSight = t;
    }
    tile_ = inSight ? inSight : anywhere;
    if (!tile_) return pos;
  }
  return tile_->position();
}

}  // namespace flurry
