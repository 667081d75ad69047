#pragma once
// The lobby briefcase: walking into it opens the reward panel (a video for a bonus).
#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class BriefCaseHandler final : public Component {
 public:
  /// The briefcase is on its 1 s cooldown.
  bool triggerBool = false;
  /// Not used.
  Ref<GameObject> rewardMoney;

  void OnTriggerEnter(Collider* other) override;
};

}  // namespace flurry
