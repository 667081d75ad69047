#pragma once
// The arrow at the lobby player's feet that turns, about the vertical only, towards the drop
// point that takes money now.
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/transform.h"

namespace flurry {

class DirectionalArrow final : public Component {
 public:
  /// The open drop point; null: the arrow keeps its heading.
  Ref<Transform> target;

  void Update() override;
};

}  // namespace flurry
