#pragma once
// Plays a Gold Rush run the way a player would, through the joystick alone. In a gold run it
// collects what the next purchase needs, stands still on the offered buy point until it is paid,
// walks through the opened door and builds the path to its goal, going back for batteries
// whenever the pile runs dry. In a monster run it collects batteries while keeping away from the
// monsters. It reads only what a player sees (positions, the pad's price, the pile's count) and
// never writes game state. Used by --autoplay pilot, soak runs and tests.
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace flurry {

class BuyPoint;
class GoldBattery;
class GoldPathmanager;
class PlayerCont;

class GoldRunnerPilot final : public Component {
 public:
  /// The runner steered; null: PlayerCont::instance.
  Ref<PlayerCont> runner;
  /// A monster closer than this (units) is run away from.
  float fleeRadius = 6.0f;
  /// What it is doing, for logs and tests: "collect", "pay", "build", "flee", "wait".
  const char* doing = "wait";

  /// Decides where to go and sets the scripted stick.
  void Update() override;
  /// Lets go of the stick.
  void OnDisable() override;

 private:
  Vector3 goldRunTarget(PlayerCont* p, bool& stand);
  Vector3 monsterRunDirection(PlayerCont* p);
  bool nearestBattery(Vector3 from, Vector3& out, const PlayerCont* p) const;
  Vector3 pathTarget(const PlayerCont* p, const GoldPathmanager* path) const;
  void steer(Vector3 dir);
  void refreshBatteries();
  Vector3 unstick(Vector3 dir, Vector3 pos);

  std::vector<Ref<GoldBattery>> batteries_;
  int batteriesMade_ = -1;
  Vector3 lastPos_{};
  float stillFor_ = 0.0f;
  float sidestepLeft_ = 0.0f;
  Vector3 sidestep_{};
};

}  // namespace flurry
