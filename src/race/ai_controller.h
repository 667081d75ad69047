#pragma once
// A bot racer: collects snow tiles, builds and climbs its own lane at each gate, rides, knocks
// and gets knocked, and ends the race for the player when it reaches the finish first.
#include <vector>

#include "platform/object.h"
#include "race/stairs.h"

namespace flurry {

class AIcontroller : public Component {
 public:
  /// Index of this bot's stair in every gate's stair list; set by the race manager.
  int assignedStairIndex = 0;
  /// This bot's stair at the current gate.
  Ref<Stairs> assignStair;
  /// Index of the current stage, from 0.
  int stage = 0;
  /// Master switch; while false the per-frame routine does nothing.
  bool move = false;
  /// Ball scale shown now; compared in collisions.
  float currentBallScale = 0.0f;
  /// This bot reached the finish first.
  bool finished = false;
  /// The level's tile groups, one per stage.
  std::vector<Ref<GameObject>> mytargetparents;

  /// Fills mytargetparents from the race's layout.
  void setMyTargetTiles();
  /// The race starts.
  void startAi();
  /// The player won: freeze in any phase.
  void stopAi();
  /// A lift delivered the bot.
  void startMovingAfterLift();
  /// A ride delivered the bot.
  void startMovingAfterRide();
  /// A slide delivered the bot.
  void startMovingAfterSlide();
  /// Knock-down by a hazard.
  void Death();
};

}  // namespace flurry
