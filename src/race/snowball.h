#pragma once
// The snowball every racer rolls, written once for the player and the bots (both derive from it,
// so its fields keep the names the design gives them on each racer).
//
// Rules:
// - The stock is the snow trail's totalLengthDrawn: it grows while the ball rolls over snow and is
//   spent on ramps. No trail: the stock reads 0 and nothing is spent.
// - The ball aims at stock × kBallPerSnow × sizeFactor (at most maxBallScale) and the shown scale
//   follows it at scaleSpeed per second of physics step; growth stops while the ball is shown
//   larger than maxBallScale.
// - A knock-down empties the stock and hides the ball, keeps the racer down kDownSeconds, then
//   shields it for kShieldSeconds. The body collider is a trigger from the fall until the shield
//   drops, so racers pass through.
// - The racer calls each step from its own Update and routines, so the order of a frame is the
//   racer's; the ball has no callbacks of its own and no state hash (the racer adds its fields).
#include <functional>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/snow_trail.h"

namespace flurry {

/// What one spending step did.
enum class SnowSpend {
  /// The stock was empty (or there is no trail): nothing taken.
  Empty,
  /// No ramp body to fill: nothing taken.
  NoRamp,
  /// A whole step went into the ramp.
  Spent,
  /// The last of the stock went into the ramp (a whole step of fill for less snow); now empty.
  RanDry,
};

class Snowball {
 public:
  /// Ball scale per unit of snow.
  static constexpr float kBallPerSnow = 5.0f;
  /// Seconds a knocked-down racer stays down (scaled time).
  static constexpr float kDownSeconds = 1.2f;
  /// Seconds it is shielded after getting up (scaled time).
  static constexpr float kShieldSeconds = 2.5f;

  // Setup (set by the racer's factory).
  /// The snow stock lives in its totalLengthDrawn; null: no stock.
  Ref<SnowTrail> trailRenderer;
  /// The ball's scaling transform; null: the ball neither shows nor grows.
  Ref<Transform> ballScaler;
  /// Largest ball scale the growth aims at.
  float maxBallScale = 2.0f;
  /// Growth rate of the shown ball, per second.
  float scaleSpeed = 2.0f;
  /// Growth per unit of snow relative to the bots' (the player's early levels grow faster).
  float sizeFactor = 1.0f;
  /// A solid body collider that turns into a trigger while knocked down and shielded; null: none.
  Ref<Collider> bodyCollider;
  /// Shown while invincible; null: none.
  Ref<GameObject> shield;

  // Live state.
  /// Ball scale aimed at.
  float moveToBallScale = 0.0f;
  /// Smoothed ball scale.
  float moveToBall = 0.0f;
  /// Ball scale shown now; compared in collisions.
  float currentBallScale = 0.0f;
  /// Last local scale written to the ball.
  Vector3 ballLocalScale{};
  /// Knocked down (the player also while it kicks at the end of a win).
  bool isDead = false;
  /// Racers and obstacles cannot knock it down.
  bool invincible = false;

  /// The snow stock, 0 without a trail.
  float snow() const;
  /// One growth step towards the stock's scale (once a frame, after the racer has moved).
  void growBall();
  /// Sets the ball at once from the stock at the bots' rate, sizeFactor left out (power-ups,
  /// rewards).
  void updateBallScaler();
  /// Takes `step` of snow into `ramp`'s local z scale (its fill); see SnowSpend.
  SnowSpend spendSnow(Transform* ramp, float step);
  /// Forgets the ball's size, so it regrows from nothing after a knock-down.
  void forgetSize();
  /// Knock-down: `fall` (the racer's own reaction), stock and shown ball emptied, kDownSeconds
  /// down, `getUp`, kShieldSeconds shielded. Started by the racer as its routine.
  Routine knockDown(std::function<void()> fall, std::function<void()> getUp);
  /// Makes the body collider solid (or a trigger racers pass through).
  void setSolid(bool solid);
  /// Keeps the drawn ball (`ball`, a unit sphere under ballScaler) out of the fences and lane
  /// walls beside `body` (static solid colliders that are not ground): the scaler is put back
  /// where it is authored, then moved aside by as much as the ball would reach into them. Only
  /// the picture moves; the racer's body and contacts stay as they are. Once a frame, after the
  /// racer has moved.
  void keepBallInside(Transform* body, Transform* ball);

 private:
  Vector3 ballRest_{};     // the scaler's authored local position
  bool haveBallRest_ = false;
};

}  // namespace flurry
