#pragma once
// What every ride at the end of a full ramp (lift, chair ride, slide) shares: the racer waits at
// playerStopPos, startActivity takes it over, and startMoving unparents it and hands it back to
// its controller by its tag. The ride and the slide end in the same landing throw: a sine-shaped
// arc from where the racer is onto playerEndPos on the next stage.
#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

/// Which ride ends a lane's ramp; decided once when the level file is read.
enum class RideKind { None, Lift, Ride, Slide };

class RampRide : public Component {
 public:
  /// Where the racer stands to be taken over (the cabin's floor, the chair's seat, the deck).
  Ref<Transform> playerStopPos;
  /// Landing point of the throw (the ride and the slide); null: the racer lands where it is.
  Ref<Transform> playerEndPos;
  /// The racer being carried.
  Ref<Transform> target;
  /// Height factor of the landing arc.
  float m_arcFactor = 0.5f;
  /// Seconds the landing throw takes.
  static constexpr float kThrowSeconds = 2.0f;

  /// The kind of this ride; the hand-back calls the racer's after-ride entry of that kind.
  virtual RideKind kind() const = 0;
  /// Takes `racer` over (called by the racer standing at playerStopPos); null is ignored.
  void startActivity(Transform* racer);
  /// The racer arrived (`percent`: the fraction a follower reports): lets go of it and throws it
  /// onto the landing point. Any arrival counts, so a carried racer is always handed back; the
  /// ride ends once.
  void reachEnd(double percent);
  /// Throws `racer` from `start` to `destination` over `duration` seconds of scaled time, then
  /// startMoving. A racer destroyed on the way ends the throw without it.
  Routine throwFromTo(Ref<Transform> racer, Vector3 start, Vector3 destination, float duration);
  /// Peak offset of the landing arc from `start` to `destination`: at right angles to the throw
  /// line in its vertical plane, pointing up, |d| × 0.5 × arcFactor long (zero for a zero-length
  /// or vertical throw).
  static Vector3 computeArcVector(Vector3 start, Vector3 destination, float arcFactor);
  /// End of the ride: unparents `racer` and calls the player's or the bot's after-ride entry for
  /// kind(); a racer tagged neither is left where the ride put it.
  virtual void startMoving(Transform* racer);

 protected:
  /// Sets the ride going with `racer` (never null), already recorded as the target.
  virtual void carry(Transform* racer) = 0;
  /// Lets go of the arrived `racer` before the throw (drops listeners, followers).
  virtual void letGo(Transform* racer) {}
  /// Takes the landing point from `path`'s object: its child 0, when it has one.
  void takeLandingPoint(Transform* path);

 private:
  bool thrown_ = false;  // the ride's one racer is on its way to the landing
};

}  // namespace flurry
