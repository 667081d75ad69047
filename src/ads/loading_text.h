#pragma once
// Cycles the curtain's loading texts: the first at once, the next every 3 s of game time, the
// last one staying.
#include <array>
#include <string>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/text.h"

namespace flurry {

class LoadingText : public Component {
 public:
  /// The label written.
  Ref<Text> text;
  /// The texts, in order (set on the scene object).
  std::array<std::string, 5> loadingStrings;
  /// The index shown.
  int count = 0;

  /// Shows the first text and starts the cycle.
  void Awake() override;

 private:
  Routine cycle();
};

}  // namespace flurry
