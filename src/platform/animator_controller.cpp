/*
 * Builds the state machines as plain tables and answers lookups by name in them. Each factory
 * fills its controller on the first call and hands out that same const object afterwards, so a
 * change to a table reaches every animator using it. The order of the transitions is part of the
 * behaviour, because the animator takes the first that holds.
 */
#include "platform/animator_controller.h"

#include <algorithm>

namespace flurry {

namespace {
using Kind = AnimatorCondition::Kind;
AnimatorCondition intIs(const char* p, int v) { return {Kind::IntEquals, p, v}; }
AnimatorCondition trig(const char* p) { return {Kind::Trigger, p, 0}; }
// An exit flag leaves exitTime at its default of 1, so the transition waits for one full play of
// the source clip.
AnimatorTransition go(const char* from, const char* to, std::vector<AnimatorCondition> c, bool exit = false) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  t.conditions = std::move(c);
  t.hasExitTime = exit;
  return t;
}
}  // namespace

const std::vector<std::string>& Pose::all() {
  static const std::vector<std::string> names{kStand, kWalk, kKnockedDown, kSlide, kKick, kDance, kRun, kFall};
  return names;
}

// Scans in order, so the first of two equal names wins. The pointer leads into states and is good
// only while that vector lives unchanged.
const AnimatorState* AnimatorController::findState(const std::string& stateName) const {
  for (const auto& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

bool AnimatorController::hasInt(const std::string& param) const {
  return std::any_of(intParameters.begin(), intParameters.end(), [&](const auto& p) { return p.first == param; });
}

bool AnimatorController::hasTrigger(const std::string& param) const {
  return std::find(triggers.begin(), triggers.end(), param) != triggers.end();
}

std::shared_ptr<const AnimatorController> AnimatorController::racer() {
  static const auto c = [] {
    auto a = std::make_shared<AnimatorController>();
    a->name = "Racer";
    a->states = {
        {"Idle", Pose::kStand, 2.0f, true},   {"Walk", Pose::kWalk, 0.8f, true},
        {"Run", Pose::kWalk, 0.8f, true},     {"Knocked", Pose::kKnockedDown, 1.2f, false},
        {"slide", Pose::kSlide, 0.5f, false}, {"Kick", Pose::kKick, 0.8f, false},
        {"Dance", Pose::kDance, 1.6f, true},  {"Fall", Pose::kFall, 1.0f, true},
    };
    a->defaultState = "Idle";
    a->intParameters = {{"State", 0}};
    a->triggers = {"Run", "Idle", "Dance", "knock"};
    // While "State" stays 2, the second entry holds on every update; once in "Knocked" it is
    // skipped as a self-transition, and the exits further down need 1 or 0, so the character stays
    // down. With "State" back at 0 after 1.2 s, "Idle" follows. For "slide" and "Kick" the "Walk"
    // entry must precede the unconditional "Idle" one, which would otherwise win even with "State"
    // 1. "Run" has no exit by "State" 0 or 1.
    a->transitions = {
        // Knock-downs first: a hit wins over anything else asked for in the same frame.
        go("", "Knocked", {trig("knock")}),
        go("", "Knocked", {intIs("State", 2)}),
        go("", "Dance", {trig("Dance")}),
        go("", "Run", {trig("Run")}),
        go("", "Idle", {trig("Idle")}),
        go("Idle", "Walk", {intIs("State", 1)}),
        go("Walk", "Idle", {intIs("State", 0)}),
        // Getting up takes the whole knock-down clip, whatever "State" says meanwhile.
        go("Knocked", "Walk", {intIs("State", 1)}, true),
        go("Knocked", "Idle", {intIs("State", 0)}, true),
        go("slide", "Walk", {intIs("State", 1)}, true),
        go("slide", "Idle", {}, true),
        go("Kick", "Walk", {intIs("State", 1)}, true),
        go("Kick", "Idle", {}, true),
    };
    return std::shared_ptr<const AnimatorController>(a);
  }();
  return c;
}

// No transition leads to "Walk" or out of "Death", so both moves take a Play() call.
std::shared_ptr<const AnimatorController> AnimatorController::gorilla() {
  static const auto c = [] {
    auto a = std::make_shared<AnimatorController>();
    a->name = "Gorilla";
    a->states = {{"Idle", Pose::kStand, 2.0f, true}, {"Walk", Pose::kWalk, 1.0f, true},
                 {"Death", Pose::kKnockedDown, 1.5f, false}};
    a->defaultState = "Idle";
    a->triggers = {"Death"};
    a->transitions = {go("", "Death", {trig("Death")})};
    return std::shared_ptr<const AnimatorController>(a);
  }();
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::goldRunner() {
  static const auto c = [] {
    auto a = std::make_shared<AnimatorController>();
    a->name = "GoldRunner";
    a->states = {{"Idle", Pose::kStand, 2.0f, true}, {"Run", Pose::kRun, 0.6f, true}, {"Fall", Pose::kFall, 1.0f, false}};
    a->defaultState = "Idle";
    a->intParameters = {{"State", 0}};
    // These test a level, not an event: with "State" at 1, a state entered through Play("Fall")
    // gives way to "Run" at the next update. A value such as 3 matches none and keeps the current
    // state.
    a->transitions = {go("", "Idle", {intIs("State", 0)}), go("", "Run", {intIs("State", 1)}),
                      go("", "Fall", {intIs("State", 2)})};
    return std::shared_ptr<const AnimatorController>(a);
  }();
  return c;
}

}  // namespace flurry
