#pragma once
// The end of a main level: the path the win ball rolls down, its markers and where the player
// kicks the ball from. The result-screen code adds the crossing handlers.
#include <functional>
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

  /// Listens on every marker of the path: each crossing shrinks the player's win ball one step
  /// and plays every confetti spot.
  void Start() override;

  /// Calls `onMarker` at every crossing of a marker of `path`'s first trigger group; a path
  /// without one gets a log line naming `who`. Shared with the Boss path.
  static void listenToMarkers(SplineComputer* path, const char* who, std::function<void()> onMarker);
  /// The race manager's current player shrinks its win ball one step (the newest player when
  /// there is no race manager; nothing when there is no player).
  static void shrinkPlayerBall();
};

}  // namespace flurry
