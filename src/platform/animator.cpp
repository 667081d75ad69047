/*
 * Steps one component's state machine: game code sets ints, raises triggers or jumps to a state by
 * name, and Update() advances the state's time and makes at most one change of state per call. The
 * functions that set or read this go through bind() first, so a swapped controller takes effect at
 * the next such call. state_ points into the states held by bound_, so the two must change
 * together.
 */
#include "platform/animator.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/hasher.h"
#include "platform/log.h"
#include "platform/time.h"

namespace flurry {

namespace {
// Both are returned by reference from the getters below, so they have to outlive the call.
const std::string kNoState;
const std::string kStandPose = Pose::kStand;
}  // namespace

// Starts over when the controller pointer differs from the bound one: ints go back to their
// starting values, raised triggers are dropped, and a default state that is not found falls back
// to the first in the list.
void Animator::bind() const {
  if (bindDone_ && bound_ == controller) return;
  bindDone_ = true;
  bound_ = controller;
  ints_.clear();
  raised_.clear();
  state_ = nullptr;
  stateTime_ = 0.0f;
  if (!bound_) return;
  for (const auto& [n, v] : bound_->intParameters) ints_[n] = v;
  const AnimatorState* s = bound_->findState(bound_->defaultState);
  if (!s && !bound_->states.empty()) s = &bound_->states.front();
  enter(s);
}

void Animator::enter(const AnimatorState* s) const {
  state_ = s;
  stateTime_ = 0.0f;
}

void Animator::complain(const std::string& what, const std::string& param) const {
  // insert() yields false for a key already present. bind() leaves reported_ alone, so a name
  // logged once stays quiet even after a change of controller.
  if (!reported_.insert(what + ":" + param).second) return;
  std::string owner = gameObject() ? gameObject()->name : std::string("?");
  std::string ctl = bound_ ? bound_->name : std::string("no controller");
  Log::error("Animator on '" + owner + "' (" + ctl + "): unknown " + what + " '" + param + "'");
}

void Animator::SetInteger(const std::string& param, int value) {
  bind();
  auto it = ints_.find(param);
  if (it == ints_.end()) return complain("int parameter", param);
  it->second = value;
}

int Animator::GetInteger(const std::string& param) const {
  bind();
  auto it = ints_.find(param);
  if (it == ints_.end()) {
    complain("int parameter", param);
    return 0;
  }
  return it->second;
}

void Animator::SetTrigger(const std::string& param) {
  bind();
  if (!bound_ || !bound_->hasTrigger(param)) return complain("trigger", param);
  raised_.insert(param);
}

void Animator::ResetTrigger(const std::string& param) {
  bind();
  if (!bound_ || !bound_->hasTrigger(param)) return complain("trigger", param);
  raised_.erase(param);
}

bool Animator::GetTrigger(const std::string& param) const {
  bind();
  return raised_.count(param) > 0;
}

void Animator::Play(const std::string& stateName) {
  bind();
  const AnimatorState* s = bound_ ? bound_->findState(stateName) : nullptr;
  if (!s) return complain("state", stateName);
  if (s != state_) enter(s);
}

const std::string& Animator::currentStateName() const {
  bind();
  return state_ ? state_->name : kNoState;
}

const std::string& Animator::poseName() const {
  bind();
  return state_ ? state_->pose : kStandPose;
}

float Animator::normalizedTime() const {
  bind();
  if (!state_) return 0.0f;
  // A state without length counts as played once, which avoids the division and meets the default
  // exit time of 1.
  return state_->length > 0.0f ? stateTime_ / state_->length : 1.0f;
}

float Animator::clipPhase() const {
  // Comes before the look at state_ because it binds. After 2.25 plays a looping state gives 0.25,
  // any other gives 1.
  float n = normalizedTime();
  if (!state_ || !state_->loop) return std::min(n, 1.0f);
  return n - std::floor(n);
}

// Only tests: a transition that fails on a later condition leaves its triggers raised for another.
bool Animator::holds(const AnimatorTransition& t) const {
  if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
  for (const auto& c : t.conditions) {
    using K = AnimatorCondition::Kind;
    if (c.kind == K::Trigger) {
      if (!raised_.count(c.param)) return false;
      continue;
    }
    auto it = ints_.find(c.param);
    int v = it == ints_.end() ? 0 : it->second;
    bool ok = c.kind == K::IntEquals ? v == c.value
              : c.kind == K::IntNotEquals ? v != c.value
              : c.kind == K::IntGreater ? v > c.value
                                         : v < c.value;
    if (!ok) return false;
  }
  return true;
}

void Animator::Update() {
  bind();
  if (!bound_ || !state_) return;
  stateTime_ += Time::deltaTime * speed;
  for (const auto& t : bound_->transitions) {
    if (!t.from.empty() && t.from != state_->name) continue;
    if (!holds(t)) continue;
    // Cleared before the target is looked up, so a transition skipped below still uses up its
    // triggers, and later ones in this scan no longer see them.
    for (const auto& c : t.conditions)
      if (c.kind == AnimatorCondition::Kind::Trigger) raised_.erase(c.param);
    const AnimatorState* to = bound_->findState(t.to);
    if (!to) {
      complain("state", t.to);
      continue;
    }
    // An any-state transition that points at the state already playing only uses its trigger,
    // so a repeated "Run" does not restart the run cycle, and int-driven ones do not fire for ever.
    if (to == state_ && !t.canTransitionToSelf) {
      if (t.from.empty()) continue;
    }
    enter(to);
    break;
  }
}

void Animator::hashState(Hasher& h) const {
  // This call binds, so the time added next belongs to the same controller's state.
  h.add(currentStateName());
  h.add(stateTime_);
}

}  // namespace flurry
