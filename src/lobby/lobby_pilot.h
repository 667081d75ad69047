#pragma once
// The lobby's autopilot for headless runs: it walks the player over the money on the floor,
// then to the open drop point, stands there while it pays until the coins or the shop run
// out, and takes the run button. It steers through the joystick, as a player would.
#include <functional>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace flurry {

class MoneyStackHandler;

class LobbyPilot final : public Component {
 public:
  /// How a visit went, as the pilot leaves.
  struct Report {
    int paid = 0;          ///< coins paid into drop points in the visit
    int coins = 0;         ///< the balance as it left
    int shopsPaid = 0;     ///< drop points paid off in the visit
    int piecesPicked = 0;  ///< customers' pieces turned into coins
    int laidOut = 0;       ///< money pieces the lobby laid out as it opened
    float simSeconds = 0;  ///< game seconds from the pilot's start to its press
  };
  /// Called once, as the pilot presses its way out (the app prints the result line).
  static inline std::function<void(const Report&)> onLeave;

  /// Units from a goal at which it counts as reached.
  float arriveRadius = 0.3f;
  /// Game seconds with nothing to do and no run button before it takes the home button.
  float giveUpSeconds = 4.0f;
  /// The player's money carrier (on the same object when not set).
  Ref<MoneyStackHandler> stack;

  void Start() override;
  void Update() override;
  /// Lets go of the stick.
  void OnDisable() override;

  /// The pilot has pressed its way out.
  bool left() const { return left_; }

 private:
  bool steerTo(Vector3 goal);
  bool goalPiece(Vector3& goal) const;
  void leave();
  float startedAt_ = 0;
  float idleFor_ = 0;
  float stuckFor_ = 0;
  float sideStepLeft_ = 0;
  Vector3 lastPos_{};
  bool left_ = false;
};

}  // namespace flurry
