#pragma once
// Plays a character's state machine: int parameters and triggers set by game code move it
// between named states; the renderer reads the current state's pose and time.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/animator_controller.h"
#include "platform/component.h"

namespace flurry {

class Animator final : public Component {
 public:
  /// The state machine; shared, never owned alone. Changing it restarts in its default state.
  std::shared_ptr<const AnimatorController> controller;
  /// Playback rate; 0 holds the pose. A disabled animator (setEnabled(false)) holds it too.
  float speed = 1.0f;

  /// Sets an int parameter; an unknown name is logged once and ignored.
  void SetInteger(const std::string& param, int value);
  /// An int parameter's value (0 for an unknown name, logged once).
  int GetInteger(const std::string& param) const;
  /// Raises a trigger; it stays raised until a transition uses it or ResetTrigger.
  void SetTrigger(const std::string& param);
  void ResetTrigger(const std::string& param);
  /// Whether a trigger is raised and not yet used.
  bool GetTrigger(const std::string& param) const;
  /// Jumps to a state at once. Playing the current state again keeps its time. An unknown name
  /// is logged and changes nothing.
  void Play(const std::string& stateName);

  /// The current state ("" without a controller).
  const std::string& currentStateName() const;
  /// The current state's pose, one of the Pose names (Stand without a controller).
  const std::string& poseName() const;
  /// Seconds spent in the current state (scaled time × speed).
  float stateTime() const { return stateTime_; }
  /// State time in plays of its clip: 0.5 half way through the first play, 2.25 in the third.
  float normalizedTime() const;
  /// Where in its clip the pose is, 0..1: wraps for a looping state, holds at 1 otherwise.
  float clipPhase() const;
  /// Whether the current state is `stateName`.
  bool IsInState(const std::string& stateName) const { return currentStateName() == stateName; }

  void Awake() override { bind(); }
  void Update() override;
  void hashState(Hasher& h) const override;

 private:
  void bind() const;
  void enter(const AnimatorState* s) const;
  bool holds(const AnimatorTransition& t) const;
  void complain(const std::string& what, const std::string& param) const;

  // Bound lazily so that a controller set after AddComponent is picked up at first use.
  mutable std::shared_ptr<const AnimatorController> bound_;
  mutable bool bindDone_ = false;
  mutable const AnimatorState* state_ = nullptr;
  mutable float stateTime_ = 0.0f;
  mutable std::map<std::string, int> ints_;
  mutable std::set<std::string> raised_;
  mutable std::set<std::string> reported_;  // unknown names already logged
};

}  // namespace flurry
