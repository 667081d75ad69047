#pragma once
// The state machines of the animated characters, defined in code: states, the parameters they
// read and the transitions between them, plus the canonical poses the renderer draws.
//
// Ready-made controllers and their states (state name → pose):
//
//   racer()      the player's and the bots' characters
//                  "Idle"   → Stand        default; int "State" 0
//                  "Walk"   → Walk         int "State" 1 (the player walking)
//                  "Run"    → Walk         trigger "Run" (a bot on its way)
//                  "Knocked"→ KnockedDown  int "State" 2 or trigger "knock"; 1.2 s, then back to
//                                          "Idle" / "Walk" by "State" or to "Run" by trigger
//                  "slide"  → Slide        played by name while pushing a ramp; 0.5 s
//                  "Kick"   → Kick         played by name at the win; 0.8 s, then by "State"
//                  "Dance"  → Dance        trigger "Dance" (a winning bot); loops
//                  "Fall"   → Fall         played by name (thrown off a ride); loops
//                Triggers "Run", "Idle", "Dance", "knock" lead there from any state.
//   gorilla()    "Idle" → Stand (default), "Walk" → Walk, "Death" → KnockedDown (played by name
//                or trigger "Death"; holds its last frame).
//   goldRunner() int "State": 0 "Idle" → Stand, 1 "Run" → Run, 2 "Fall" → Fall, from any state.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace flurry {

/// The canonical poses the renderer knows; every state maps to one of them.
namespace Pose {
inline constexpr const char* kStand = "Stand";
inline constexpr const char* kWalk = "Walk";
inline constexpr const char* kKnockedDown = "KnockedDown";
inline constexpr const char* kSlide = "Slide";
inline constexpr const char* kKick = "Kick";
inline constexpr const char* kDance = "Dance";
inline constexpr const char* kRun = "Run";
inline constexpr const char* kFall = "Fall";
/// All of them, in the order above.
const std::vector<std::string>& all();
}  // namespace Pose

struct AnimatorState {
  std::string name;
  /// One of the Pose names.
  std::string pose;
  /// Seconds one play of the clip lasts (normalized time 1).
  float length = 1.0f;
  /// A looping state repeats; a non-looping one holds its last frame.
  bool loop = true;
};

struct AnimatorCondition {
  enum class Kind { IntEquals, IntNotEquals, IntGreater, IntLess, Trigger };
  Kind kind = Kind::Trigger;
  /// Parameter (int or trigger) name.
  std::string param;
  int value = 0;
};

struct AnimatorTransition {
  /// Source state; "" means any state.
  std::string from;
  std::string to;
  /// Every condition must hold; triggers among them are used up when it is taken.
  std::vector<AnimatorCondition> conditions;
  /// When set, it is only taken once the state's normalized time reached exitTime.
  bool hasExitTime = false;
  float exitTime = 1.0f;
  /// An any-state transition into the current state restarts it only when set; otherwise its
  /// trigger is used up and the state carries on.
  bool canTransitionToSelf = false;
};

/// One character kind's state machine. Immutable once built; shared by every animator using it.
class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorState> states;
  /// Checked in order; the first that holds is taken (one per frame).
  std::vector<AnimatorTransition> transitions;
  /// State entered when the animator starts or is rebound.
  std::string defaultState;
  /// Int parameters with their starting values.
  std::vector<std::pair<std::string, int>> intParameters;
  std::vector<std::string> triggers;

  /// The state of that name, or null.
  const AnimatorState* findState(const std::string& stateName) const;
  bool hasInt(const std::string& param) const;
  bool hasTrigger(const std::string& param) const;

  /// The racers' controller (player and bots).
  static std::shared_ptr<const AnimatorController> racer();
  /// The Boss-mode gorilla.
  static std::shared_ptr<const AnimatorController> gorilla();
  /// The Gold Rush runner.
  static std::shared_ptr<const AnimatorController> goldRunner();
};

}  // namespace flurry
