#pragma once
// A burst of notes at a pick-up: its pieces appear one after another, and it is gone in 2 s.
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class CashInCheck final : public Component {
 public:
  /// The pieces of the burst, shown in order (missing ones skipped).
  std::vector<Ref<GameObject>> cash;

  void Start() override;

 private:
  Routine reveal();
};

}  // namespace flurry
