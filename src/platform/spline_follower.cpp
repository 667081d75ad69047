/*
 * Keeps a place on the path as a fraction in result.percent and writes the matching position and
 * rotation to the object. Update() feeds Move(), which converts distance to a fraction, raises the
 * triggers in between and then applies the new place. setPercent() goes straight to apply() and
 * raises nothing.
 */
#include "platform/spline_follower.h"

#include <algorithm>
#include <cmath>

#include "platform/hasher.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace flurry {

void SplineFollower::Start() {
  // Both setPercent() and Move() set placed_, so a place chosen before Start is kept.
  if (!placed_) setPercent(startPosition);
}

void SplineFollower::setPercent(double p) {
  placed_ = true;
  result.percent = std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
  apply();
}

void SplineFollower::Restart(double p) { setPercent(p); }

void SplineFollower::apply() {
  SplineComputer* s = spline.get();
  if (!s) return;
  result = s->Evaluate(result.percent);
  if (applyPosition) transform()->setPosition(result.position);
  if (applyRotation) transform()->setRotation(Quaternion::LookRotation(result.forward));
}

void SplineFollower::Update() {
  if (follow) Move(followSpeed * Time::deltaTime);
}

void SplineFollower::Move(float distance) {
  SplineComputer* s = spline.get();
  if (!s || distance == 0.0f || !std::isfinite(distance)) return;
  placed_ = true;
  float length = s->CalculateLength();
  double from = result.percent;
  if (length <= 0.0f) {
    // A path of one spot: the follower is at both ends at once.
    apply();
    return;
  }
  double to = from + double(distance) / double(length);
  bool forward = distance > 0.0f;
  // Loop at most once per call; a huge step on a short loop still ends somewhere sensible.
  if (to >= 1.0 && forward) {
    // Only an actual arrival raises the notice; a clamped follower still pushing at 1.0 does not
    // repeat it each frame.
    if (from < 1.0) {
      s->CheckTriggers(from, 1.0, this, triggerGroup);
      result.percent = 1.0;
      apply();
      onEndReached.invoke(1.0);
    }
    // follow is read after the listeners ran, so one that switches it off leaves the follower at
    // the end.
    if (wrapMode == SplineWrapMode::Loop && follow) {
      // On a length of 10, moving 3 from 0.9 gives to = 1.2 and rest = 0.2.
      double rest = std::fmod(to - 1.0, 1.0);
      s->CheckTriggers(-1e-9, rest, this, triggerGroup);  // a trigger at 0 counts as crossed too
      result.percent = rest;
      apply();
    }
    return;
  }
  if (to <= 0.0 && !forward) {
    if (from > 0.0) {
      s->CheckTriggers(from, 0.0, this, triggerGroup);
      result.percent = 0.0;
      apply();
      onBeginningReached.invoke(0.0);
    }
    if (wrapMode == SplineWrapMode::Loop && follow) {
      // On a length of 10, moving -3 from 0.1 gives to = -0.2 and rest = 0.8. The check below
      // starts just past 1 so that a trigger at 1 counts.
      double rest = 1.0 - std::fmod(-to, 1.0);
      s->CheckTriggers(1.0 + 1e-9, rest, this, triggerGroup);
      result.percent = rest;
      apply();
    }
    return;
  }
  // Listeners run while result still holds the place before the move.
  s->CheckTriggers(from, to, this, triggerGroup);
  result.percent = to;
  apply();
}

void SplineFollower::hashState(Hasher& h) const {
  h.add(result.percent);
  h.add(follow);
}

}  // namespace flurry
