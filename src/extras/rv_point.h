#pragma once
// A power-up point on the course. The player running into it takes it once while it shows:
// types 0 and 2 grow the ball (0.2 more snow; behind a rewarded video once the tutorial is won),
// 1 and 3 shrink it (0.2 less, never down to 0.2 or below), 4 slows the rivals down.
#include "platform/object.h"

namespace flurry {

class RVPoint : public Component {
 public:
  /// What the point does (see above); other values do nothing.
  int type = 0;
  /// The point's markers for a paid (advertisement) and a free pick-up.
  Ref<GameObject> rewarded, free;
  /// Taken since it was last shown.
  bool hasTriggered = false;
  /// Taking it asks for a rewarded video.
  bool isRewarded = false;

  /// +0.2 snow, behind a video when the point is a paid one and ads are served.
  void scaleUp();
  /// −0.2 snow when the stock is above 0.2.
  void scaleDown();
  /// The rivals' slow-down, behind a video after the tutorial when ads are served.
  void slowDown();

  /// Growth points show their paid marker once the tutorial is won, the free one before.
  void Awake() override;
  /// Shown again: it can be taken again.
  void OnEnable() override;
  /// The player takes it (unless taken already or the race is over).
  void OnTriggerEnter(Collider* other) override;

 private:
  void scaleUpDone();
};

}  // namespace flurry
