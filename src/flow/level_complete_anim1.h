#pragma once
// The end of a Boss layout: the path the win ball rolls to the gorilla, and the gorilla.
#include "platform/object.h"
#include "platform/spline.h"

namespace flurry {

class LevelCompleteAnim1 : public Component {
 public:
  /// The newest one created; null once it is destroyed.
  static inline Ref<LevelCompleteAnim1> instance;

  /// The win ball's path to the gorilla; its first trigger group holds the markers.
  Ref<SplineComputer> splinePath;
  /// Where the player walks to and kicks the ball.
  Ref<GameObject> playerEndPos;
  /// Authored; nothing reads it in a race.
  int scs = 0;
  /// The gorilla at the end of the path.
  Ref<GameObject> Gorilla_Monster;

  /// Becomes the instance.
  void Awake() override { instance = this; }
  /// Listens on every marker of the path: each crossing shrinks the player's win ball one step.
  void Start() override;
};

}  // namespace flurry
