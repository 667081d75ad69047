#pragma once
// The small wheel the ad test opens on top of its screen ("LuckyWheel"): one spin per showing,
// landing on a coin prize that is paid at once; closing it unloads the scene.
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class Button;
class RectTransform;
class Text;

class LuckyWheel final : public Component {
 public:
  /// The prizes, one per segment, clockwise from the top.
  std::vector<int> prizes{50, 100, 25, 200, 75, 150, 10, 300};
  /// The segments' discs, laid out on the ring each frame (one per prize).
  std::vector<Ref<RectTransform>> segments;
  /// Ring radius in canvas units.
  float radius = 260;
  /// What the spin paid ("" before it).
  Ref<Text> result;
  /// The spin button; off once the spin of this showing is taken.
  Ref<Button> spinButton;

  /// Spins the wheel (once per showing) for about 3 s of real time.
  void Spin();
  /// Unloads the wheel's scene.
  void Close();
  /// Places the segments at the current angle and runs the spin.
  void Update() override;

  /// True once this showing's spin was taken.
  bool spun() const { return spun_; }
  /// The prize the spin landed on (0 before it ends).
  int paid() const { return paid_; }

 private:
  float angle_ = 0, from_ = 0, to_ = 0, t_ = -1;
  bool spun_ = false;
  int paid_ = 0, target_ = 0;
};

}  // namespace flurry
