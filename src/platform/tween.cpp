/*
 * Runs timed animations: each tween is a shared state holding two closures, one that captures the
 * start value and one that writes the value for an eased fraction. Starters build the state and
 * put it in the current engine's manager, and the returned handle shares that state, so settings
 * chained afterwards still apply. Nothing is written until the manager's tick, which waits out the
 * delay, captures the start value once, then advances through the loops. Killing only marks a
 * state; tick removes marked ones after its pass. Targets are watched through their anchors,
 * because the closures hold plain pointers that must not be used once the object is gone.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"

namespace flurry {

// Clamps t first, so out-of-range input gives an end value. The result itself may leave 0..1: the
// Back and Elastic curves overshoot, which is why most appliers interpolate unclamped.
float evaluateEase(Ease e, float t) {
  t = Mathf::Clamp01(t);
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
  constexpr float c4 = 2.0f * kPi / 3.0f, c5 = 2.0f * kPi / 4.5f;
  // Four parabolas joined end to end, each shifted sideways and raised so its lowest point is the
  // bottom of a bounce. For x = 0.5 the second applies: x becomes about -0.045 and the result is
  // 0.0156 + 0.75 = 0.7656. InBounce and InOutBounce mirror this same curve.
  auto outBounce = [](float x) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (x < 1.0f / d1) return n1 * x * x;
    if (x < 2.0f / d1) { x -= 1.5f / d1; return n1 * x * x + 0.75f; }
    if (x < 2.5f / d1) { x -= 2.25f / d1; return n1 * x * x + 0.9375f; }
    x -= 2.625f / d1;
    return n1 * x * x + 0.984375f;
  };
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    // The second half mirrors the first: t = 0.75 gives 1 - 0.5² / 2 = 0.875, matching 0.125 at t
    // = 0.25.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1.0f - std::pow(-2 * t + 2, 2.0f) / 2.0f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1.0f - std::pow(-2 * t + 2, 3.0f) / 2.0f;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1.0f + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2.0f
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2.0f;
    case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1.0f - outBounce(1 - 2 * t)) / 2.0f : (1.0f + outBounce(2 * t - 1)) / 2.0f;
    case Ease::InElastic:
      // The ends are returned exactly because the decaying wave does not quite reach zero: at t =
      // 0 the formula alone would leave about -0.0005.
      return t == 0 ? 0 : t == 1 ? 1 : -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic:
      return t == 0 ? 0 : t == 1 ? 1 : std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      return t == 0 ? 0 : t == 1 ? 1 : t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                                                : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
  }
  return t;
}

namespace detail {
// Shared by the manager's list and by handles, so it can outlive its place in the list. Time spent
// in the delay is counted apart from elapsed, which covers the current loop only.
struct TweenState {
  std::shared_ptr<Anchor> target;  // null: free-standing
  bool hasTarget = false;
  std::function<void()> begin;        // takes the start value
  std::function<void(float)> apply;   // k: eased fraction (+ loop index when incremental)
  float duration = 0, delay = 0, elapsed = 0, delayElapsed = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1, completedLoops = 0;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false, started = false, killed = false;
  std::function<void()> onComplete, onStepComplete, onUpdate;

  // Maps a linear fraction of the current loop to the value handed to apply. Yoyo runs
  // odd-numbered loops (counting from 0) backwards through the ease. Incremental adds the finished
  // loops: halfway through the third loop with a linear ease gives 2.5, so a move from 0 to 10
  // stands at 25.
  float k(float frac) const {
    bool backwards = loopType == LoopType::Yoyo && (completedLoops % 2 == 1);
    float eased = evaluateEase(ease, backwards ? 1.0f - frac : frac);
    if (loopType == LoopType::Incremental) return float(completedLoops) + eased;
    return eased;
  }
  // hasTarget tells a tween that never had a target from one whose target has gone; without it a
  // free-standing tween would end at once.
  bool targetGone() const { return hasTarget && (!target || !target->target); }
};
}  // namespace detail

using detail::TweenState;

// ---- handle ---------------------------------------------------------------------------------

Tween& Tween::setEase(Ease e) { if (s_) s_->ease = e; return *this; }
Tween& Tween::setDelay(float seconds) { if (s_) s_->delay = std::max(0.0f, seconds); return *this; }
// A count of 0 is taken as 1. Negative counts are kept, and the loops > 0 tests elsewhere treat
// them as endless.
Tween& Tween::setLoops(int count, LoopType type) {
  if (s_) {
    s_->loops = count == 0 ? 1 : count;
    s_->loopType = type;
  }
  return *this;
}
Tween& Tween::setUpdate(bool unscaled) { if (s_) s_->unscaled = unscaled; return *this; }
Tween& Tween::onComplete(std::function<void()> fn) { if (s_) s_->onComplete = std::move(fn); return *this; }
Tween& Tween::onStepComplete(std::function<void()> fn) { if (s_) s_->onStepComplete = std::move(fn); return *this; }
Tween& Tween::onUpdate(std::function<void()> fn) { if (s_) s_->onUpdate = std::move(fn); return *this; }
bool Tween::isActive() const { return s_ && !s_->killed && !s_->targetGone(); }
// An empty handle or a zero-length tween reports 1, which also avoids dividing by zero. During the
// delay the result stays 0.
float Tween::elapsedFraction() const {
  if (!s_ || s_->duration <= 0) return 1.0f;
  return Mathf::Clamp01(s_->elapsed / s_->duration);
}

namespace {
// Jumps straight to the end state. The caller must have checked that the target still exists,
// since begin and apply use it. Step and update callbacks are not run here.
void finish(TweenState& s) {
  if (s.killed) return;
  // A tween killed during its delay has no start value yet, and apply interpolates from it.
  if (!s.started) {
    s.started = true;
    if (s.begin) s.begin();
  }
  if (s.loops > 0) {
    // Selects the last loop so k gives the true final value: a Yoyo with 2 loops ends back at its
    // start, and an Incremental one with 3 loops ends at 3. An endless tween has no last loop, so
    // it ends the current one.
    s.completedLoops = s.loops - 1;
    if (s.apply) s.apply(s.k(1.0f));
  } else if (s.apply) {
    s.apply(s.k(1.0f));
  }
  // Marked before the callback, so a kill made from inside it returns at once instead of
  // completing again.
  s.killed = true;
  if (s.onComplete) {
    // Run from a local, so replacing the handler through a handle during the call does not destroy
    // the function being run.
    auto fn = std::move(s.onComplete);
    fn();
  }
}
}  // namespace

void Tween::kill(bool complete) {
  if (!s_ || s_->killed) return;
  if (complete && !s_->targetGone()) {
    finish(*s_);
  }
  s_->killed = true;
}

// ---- starters ---------------------------------------------------------------------------------

namespace {
// A null target leaves the tween free-standing. Negative durations become 0, which tick treats as
// a loop that is finished as soon as it is reached.
std::shared_ptr<TweenState> makeState(const Object* target, float duration) {
  auto s = std::make_shared<TweenState>();
  if (target) {
    s->hasTarget = true;
    s->target = target->anchor();
  }
  s->duration = std::max(0.0f, duration);
  return s;
}
Tween start(std::shared_ptr<TweenState> s) { return Engine::current().tweens().add(std::move(s)); }
}  // namespace

// The start position is read in begin, when the delay has ended, and shared with apply through a
// small heap value. Each step is computed afresh from start and end, so changes made to the
// position in between are overwritten rather than added to.
Tween Tween::move(Transform* t, Vector3 to, float duration) {
  if (!t) return {};
  auto s = makeState(t, duration);
  auto from = std::make_shared<Vector3>();
  s->begin = [t, from] { *from = t->position(); };
  s->apply = [t, from, to](float k) { t->setPosition(Vector3::LerpUnclamped(*from, to, k)); };
  return start(s);
}

Tween Tween::localMove(Transform* t, Vector3 to, float duration) {
  if (!t) return {};
  auto s = makeState(t, duration);
  auto from = std::make_shared<Vector3>();
  s->begin = [t, from] { *from = t->localPosition; };
  s->apply = [t, from, to](float k) { t->localPosition = Vector3::LerpUnclamped(*from, to, k); };
  return start(s);
}

Tween Tween::scale(Transform* t, Vector3 to, float duration) {
  if (!t) return {};
  auto s = makeState(t, duration);
  auto from = std::make_shared<Vector3>();
  s->begin = [t, from] { *from = t->localScale; };
  s->apply = [t, from, to](float k) { t->localScale = Vector3::LerpUnclamped(*from, to, k); };
  return start(s);
}

Tween Tween::rotate(Transform* t, Vector3 toEuler, float duration) {
  if (!t) return {};
  auto s = makeState(t, duration);
  auto from = std::make_shared<Quaternion>();
  // Converted once, so the blend runs between two orientations rather than over three separate
  // angles.
  Quaternion target = Quaternion::Euler(toEuler);
  s->begin = [t, from] { *from = t->rotation(); };
  s->apply = [t, from, target](float k) {
    // Overshooting eases (OutBack) go past the end: extrapolate along the same arc.
    if (k <= 1.0f) t->setRotation(Quaternion::Slerp(*from, target, k));
    else t->setRotation(Quaternion::Slerp(*from, target, 1.0f));
  };
  return start(s);
}

Tween Tween::localRotate(Transform* t, Vector3 toEuler, float duration) {
  if (!t) return {};
  auto s = makeState(t, duration);
  auto from = std::make_shared<Quaternion>();
  Quaternion target = Quaternion::Euler(toEuler);
  s->begin = [t, from] { *from = t->localRotation; };
  // k is capped at 1, so an overshooting ease holds at the target orientation instead of passing
  // it.
  s->apply = [t, from, target](float k) { t->localRotation = Quaternion::Slerp(*from, target, std::min(k, 1.0f)); };
  return start(s);
}

Tween Tween::jump(Transform* t, Vector3 to, float power, int jumps, float duration) {
  if (!t) return {};
  auto s = makeState(t, duration);
  auto from = std::make_shared<Vector3>();
  jumps = std::max(1, jumps);
  // Linear in place of the default OutQuad, so the hops take equal time; setEase on the returned
  // handle can still change it.
  s->ease = Ease::Linear;
  s->begin = [t, from] { *from = t->position(); };
  s->apply = [t, from, to, power, jumps](float k) {
    // f is the fraction within the current hop, and 4f(1 - f) is a parabola that is 0 at both ends
    // and 1 in the middle. With 2 jumps, k = 0.25 gives f = 0.5 and the full height.
    float f = k * float(jumps);
    f -= std::floor(f);
    // Past the end there is no arc, so later Incremental loops travel on without hopping.
    if (k >= 1.0f) f = 0;
    Vector3 p = Vector3::LerpUnclamped(*from, to, k);
    p.y += power * 4.0f * f * (1.0f - f);
    t->setPosition(p);
  };
  return start(s);
}

// The start is given by the caller, so there is no begin step to capture it.
Tween Tween::value(float from, float to, float duration, std::function<void(float)> set, const Object* target) {
  auto s = makeState(target, duration);
  s->apply = [from, to, set = std::move(set)](float k) { if (set) set(from + (to - from) * k); };
  return start(s);
}

// get is called once, when the tween really starts; an empty one counts as 0.
Tween Tween::to(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                const Object* target) {
  auto s = makeState(target, duration);
  auto from = std::make_shared<float>();
  s->begin = [get = std::move(get), from] { *from = get ? get() : 0.0f; };
  s->apply = [set = std::move(set), from, to](float k) { if (set) set(*from + (to - *from) * k); };
  return start(s);
}

// The four channels, alpha included, are blended separately and without clamping, so an
// overshooting ease can pass the end colour.
Tween Tween::color(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
                   const Object* target) {
  auto s = makeState(target, duration);
  auto from = std::make_shared<Color>();
  s->begin = [get = std::move(get), from] { *from = get ? get() : Color{}; };
  s->apply = [set = std::move(set), from, to](float k) {
    Color f = *from;
    if (set) set({f.r + (to.r - f.r) * k, f.g + (to.g - f.g) * k, f.b + (to.b - f.b) * k, f.a + (to.a - f.a) * k});
  };
  return start(s);
}

Tween Tween::vector(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration,
                    const Object* target) {
  auto s = makeState(target, duration);
  auto from = std::make_shared<Vector3>();
  s->begin = [get = std::move(get), from] { *from = get ? get() : Vector3{}; };
  s->apply = [set = std::move(set), from, to](float k) { if (set) set(Vector3::LerpUnclamped(*from, to, k)); };
  return start(s);
}

// Has neither begin nor apply: tick only counts the time and runs the callbacks set on the handle.
Tween Tween::delay(float duration, const Object* target) {
  auto s = makeState(target, duration);
  s->ease = Ease::Linear;
  return start(s);
}

// Transform tweens are tied to the transform's anchor, not the game object's, so a game object
// needs both searches.
int Tween::kill(const Object* target, bool complete) {
  if (!target) return 0;
  TweenManager& m = Engine::current().tweens();
  int n = m.killTarget(target, complete);
  if (auto* g = dynamic_cast<const GameObject*>(target)) n += m.killTarget(g->transform(), complete);
  return n;
}

// ---- manager ------------------------------------------------------------------------------------

TweenManager::~TweenManager() { clear(); }

// Appends at the back, which tick relies on when callbacks start tweens during its pass.
Tween TweenManager::add(std::shared_ptr<TweenState> s) {
  tweens_.push_back(s);
  return Tween(std::move(s));
}

// Drops the list without running any completion callback.
void TweenManager::clear() { tweens_.clear(); }

// Only marks the matches, so calling it from a callback inside tick does not shift the list. The
// size is read again on each pass, so tweens that a completion callback starts on the same target
// are killed and counted too.
int TweenManager::killTarget(const Object* target, bool complete) {
  int n = 0;
  const detail::Anchor* a = target->anchor().get();
  for (size_t i = 0; i < tweens_.size(); ++i) {
    auto s = tweens_[i];
    if (s->killed || !s->hasTarget || s->target.get() != a) continue;
    if (complete && a->target) finish(*s);
    s->killed = true;
    ++n;
  }
  return n;
}

void TweenManager::tick(float scaledDt, float unscaledDt) {
  size_t n = tweens_.size();  // tweens started by callbacks begin next frame
  for (size_t i = 0; i < n; ++i) {
    // A copy of the pointer, not a reference: a callback that starts a tween can make the vector
    // reallocate.
    std::shared_ptr<TweenState> s = tweens_[i];
    if (s->killed) continue;
    // Checked before any closure runs, since begin and apply may use the target's plain pointer.
    if (s->targetGone()) {
      s->killed = true;
      continue;
    }
    float dt = s->unscaled ? unscaledDt : scaledDt;
    // With time frozen a scaled tween stands still, without even an update callback, while
    // unscaled ones go on.
    if (dt <= 0.0f) continue;
    if (s->delayElapsed < s->delay) {
      s->delayElapsed += dt;
      if (s->delayElapsed < s->delay) continue;
      // Time beyond the delay goes to the tween itself: with a delay of 0.5, 0.48 already waited
      // and a step of 0.05, the first advance is 0.03.
      dt = s->delayElapsed - s->delay;
    }
    if (!s->started) {
      s->started = true;
      if (s->begin) s->begin();
    }
    s->elapsed += dt;
    // One long step can finish several loops. With a duration of 0.2 and 0.5 elapsed, two loops
    // end, each applying its exact end value, and the third is shown at fraction 0.5.
    while (!s->killed) {
      if (s->duration > 0 && s->elapsed < s->duration) {
        if (s->apply) s->apply(s->k(s->elapsed / s->duration));
        if (s->onUpdate) s->onUpdate();
        break;
      }
      // One loop done.
      if (s->apply) s->apply(s->k(1.0f));
      if (s->onUpdate) s->onUpdate();
      if (s->onStepComplete) s->onStepComplete();
      bool last = s->loops > 0 && s->completedLoops + 1 >= s->loops;
      if (last) {
        s->killed = true;
        if (s->onComplete) {
          auto fn = std::move(s->onComplete);
          fn();
        }
        break;
      }
      ++s->completedLoops;
      // The remainder carries over so the loops keep time: 0.25 elapsed of 0.2 leaves 0.05 for the
      // next one.
      s->elapsed = s->duration > 0 ? s->elapsed - s->duration : 0.0f;
      if (s->duration <= 0) break;  // an endless zero-length loop advances once a frame
    }
  }
  // Removal waits until here so indexes hold during the pass. Tweens killed between ticks stay in
  // the list, and in count(), until this point.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& s) { return s->killed; }), tweens_.end());
}

}  // namespace flurry
