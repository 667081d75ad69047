#include "platform/creature_ai.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/tween.h"

namespace flurry {

namespace {
// A walk that has not closed in on its stop by this much in this long is over: the mesh ends
// there (or something holds the creature), and it leaps the rest.
constexpr float kProgressStep = 0.05f, kStuckSeconds = 1.5f;
// Further off than this when the walk ends, the creature leaps; nearer, it is there.
constexpr float kLeapBeyond = 0.8f;
}  // namespace

void CreatureAI::Start() {
  if (!agent) agent = gameObject()->GetComponent<NavMeshAgent>();
  if (planRoute) route = planRoute(*this);
  startRoutine(roam());
}

void CreatureAI::Update() {
  if (agent && !leaping) agent->speed = running ? runningSpeed : walkingSpeed;
}

float CreatureAI::groundDistance(Vector3 target) const {
  Vector3 d = target - transform()->position();
  d.y = 0.0f;
  return d.magnitude();
}

Routine CreatureAI::roam() {
  co_await nextFrame();
  for (nextStop = 0; nextStop < int(route.size()); ++nextStop) {
    const CreatureWaypoint stop = route[size_t(nextStop)];
    co_await goTo(stop.position, stop.run);
    if (stop.pauseSeconds > 0.0f) co_await seconds(stop.pauseSeconds);
  }
  if (goal) co_await goTo(goal->position(), true);
  if (agent && agent->isActiveAndEnabled()) agent->ResetPath();
  running = false;
  reachedGoal = true;
  if (onGoalReached) onGoalReached(*this);
}

Routine CreatureAI::goTo(Vector3 target, bool run) {
  running = run;
  Update();
  const bool walking = agent && agent->isActiveAndEnabled() && agent->SetDestination(target);
  if (walking) {
    float best = groundDistance(target), since = 0.0f;
    for (;;) {
      co_await nextFrame();
      if (!agent || !agent->isActiveAndEnabled()) break;
      const float d = groundDistance(target);
      if (d <= arriveDistance) break;
      if (!agent->pathPending() && agent->hasPath() && agent->remainingDistance() <= arriveDistance * 0.5f) break;
      if (d < best - kProgressStep) best = d, since = 0.0f;
      else if ((since += Time::deltaTime) > kStuckSeconds) break;
    }
  }
  if (groundDistance(target) > kLeapBeyond || std::fabs(target.y - transform()->position().y) > 1.0f) co_await leapTo(target);
}

Routine CreatureAI::leapTo(Vector3 target) {
  leaping = true;
  if (agent && agent->isActiveAndEnabled()) agent->ResetPath();
  // Off the mesh while airborne, so nobody is pushed by where it took off.
  const bool hadAgent = agent && agent->enabled();
  if (hadAgent) agent->setEnabled(false);
  Vector3 from = transform()->position();
  Vector3 flat = target - from;
  flat.y = 0.0f;
  if (flat.sqrMagnitude() > 1e-6f) transform()->setRotation(Quaternion::LookRotation(flat));
  const float length = Vector3::Distance(from, target);
  const float duration = std::max(0.5f, length * leapSecondsPerUnit);
  const float lift = leapHeight + std::max(0.0f, target.y - from.y) * 0.5f;
  Tween::jump(transform(), target, lift, 1, duration).setEase(Ease::Linear);
  co_await seconds(duration);
  transform()->setPosition(target);
  if (hadAgent && agent) {
    agent->setEnabled(true);
    agent->Warp(target);
  }
  leaping = false;
}

}  // namespace flurry
