#pragma once
// The race scene's coin counter and the transitions of the result panels.
#include "platform/object.h"

namespace flurry {

class ui : public Component {
 public:
  /// The newest one created; null once it is destroyed.
  static inline Ref<ui> instance;

  /// The tutorial level has just been won.
  bool isTutorial = false;
  /// Scenes in the build before the first level scene.
  int levelMarginScenes = 3;

  /// Shows the stored coin balance.
  void UpdateEarning();
  /// Becomes the instance.
  void Awake() override;
  /// Clears the instance.
  void OnDestroy() override;
};

}  // namespace flurry
