#pragma once
// Opens a level scene by the build index kept in two old store entries, on its first frame.
#include "platform/object.h"

namespace flurry {

class levelloder : public Component {
 public:
  /// Loads build index "THISLEVEL" (default 0) when "level" is above 5, else "level" (default 1).
  void Start() override;
  /// The build index Start will load.
  static int buildIndexToLoad();
};

}  // namespace flurry
