#pragma once
// The end of a main level: the path the win ball rolls down, its markers and where the player
// kicks the ball from. The result-screen code adds the crossing handlers.
#include <vector>

#include "platform/object.h"
#include "platform/spline.h"

namespace flurry {

class LevelCompleteAnim : public Component {
 public:
  /// The win ball's path; its first trigger group holds the markers.
  Ref<SplineComputer> splinePath;
  /// Confetti spots played at every marker.
  std::vector<Ref<GameObject>> particlesystem;
  /// Where the player walks to and kicks the ball.
  Ref<GameObject> playerEndPos;
  /// Authored; nothing reads it in a race.
  int scs = 0;
};

}  // namespace flurry
