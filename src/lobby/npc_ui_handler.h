#pragma once
// A customer's bubbles: what it wants while it waits at the counter, then a happy face.
#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class NPCUiHandler final : public Component {
 public:
  /// Seconds the demand shows before the happy face.
  static constexpr float kDemandSeconds = 5.0f;

  /// The demand bubble.
  Ref<GameObject> demandImage;
  /// The happy face.
  Ref<GameObject> happyImage;

  /// Shows the demand, and 5 s later the happy face in its place.
  void Demand_CR();
  /// Ends a running demand before its 5 s are over.
  void StopDemand_CR();

 private:
  Routine demand();
  RoutineHandle running_;
};

}  // namespace flurry
