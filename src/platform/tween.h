#pragma once
// Tweens: a value carried from where it is to where it should be over time, with an ease,
// loops, a delay and a completion callback. Tweens run after routines each frame, in scaled
// time unless made unscaled, and die with their target.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace flurry {

class Transform;

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
};

/// Eased fraction for a linear fraction t in 0..1 (0 → 0, 1 → 1 for every ease).
float evaluateEase(Ease e, float t);

enum class LoopType { Restart, Yoyo, Incremental };

namespace detail {
struct TweenState;
}

/// Handle to a running tween; methods chain. A handle to a finished or killed tween is inert.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}

  Tween& setEase(Ease e);
  /// Seconds to wait before starting; the start value is taken when the delay ends.
  Tween& setDelay(float seconds);
  /// Plays `count` times (-1: for ever).
  Tween& setLoops(int count, LoopType type = LoopType::Restart);
  /// Runs in unscaled time, through a time-scale freeze.
  Tween& setUpdate(bool unscaled);
  Tween& onComplete(std::function<void()> fn);
  /// Called after each loop.
  Tween& onStepComplete(std::function<void()> fn);
  Tween& onUpdate(std::function<void()> fn);
  /// Stops it; with complete, it jumps to its end value and runs its completion first.
  void kill(bool complete = false);
  bool isActive() const;
  /// Position 0..1 within the current loop (eased is not applied).
  float elapsedFraction() const;

  // Starting tweens. Each returns the handle. The target keeps the tween alive no longer than
  // itself: a destroyed target ends its tweens silently.
  static Tween move(Transform* t, Vector3 to, float duration);
  static Tween localMove(Transform* t, Vector3 to, float duration);
  static Tween scale(Transform* t, Vector3 to, float duration);
  /// Rotates to the Euler angles `to` (degrees), the short way.
  static Tween rotate(Transform* t, Vector3 toEuler, float duration);
  static Tween localRotate(Transform* t, Vector3 toEuler, float duration);
  /// A hop of `power` units up while moving to `to`, `jumps` times.
  static Tween jump(Transform* t, Vector3 to, float power, int jumps, float duration);
  /// Carries a float from `from` to `to`, calling `set` each step. `target` ties it to an
  /// object's life (null: none) and lets kill(target) find it.
  static Tween value(float from, float to, float duration, std::function<void(float)> set, const Object* target = nullptr);
  /// Carries a float from `get()` at start to `to` (fade, fill, volume...).
  static Tween to(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                  const Object* target = nullptr);
  static Tween color(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
                     const Object* target = nullptr);
  static Tween vector(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration,
                      const Object* target = nullptr);
  /// Only waits, then completes (a timer made of a tween).
  static Tween delay(float duration, const Object* target = nullptr);
  /// Kills every tween on the object (and, for a game object, on its transform), optionally
  /// completing them. Returns how many were killed.
  static int kill(const Object* target, bool complete = false);

 private:
  std::shared_ptr<detail::TweenState> s_;
};

/// The engine's list of running tweens.
class TweenManager {
 public:
  ~TweenManager();
  Tween add(std::shared_ptr<detail::TweenState> s);
  /// Advances scaled tweens by `scaledDt` and unscaled ones by `unscaledDt`.
  void tick(float scaledDt, float unscaledDt);
  int killTarget(const Object* target, bool complete = false);
  void clear();
  size_t count() const { return tweens_.size(); }

 private:
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
  bool ticking_ = false;
};

}  // namespace flurry
