/*
 * Moves a race from phase to phase and ties the game's freezes to those moves. A finish report
 * goes through decide(), which asks enter() for the move, then records the winner and runs the
 * owner's hook. The time-out and its restart also go through enter() and take or release their
 * hold with it. The pause and lost-panel holds leave the phase alone.
 */
#include "race/race_context.h"

#include "platform/log.h"
#include "platform/time.h"

namespace flurry {

const char* racePhaseName(RacePhase p) {
  switch (p) {
    case RacePhase::Opening: return "opening";
    case RacePhase::Menu: return "menu";
    case RacePhase::Racing: return "racing";
    case RacePhase::Won: return "won";
    case RacePhase::Lost: return "lost";
    case RacePhase::TimedOut: return "timedout";
  }
  return "opening";
}

void RaceContext::Awake() { instance_ = this; }

void RaceContext::OnDestroy() {
  releaseHolds();
  // A newer context may have taken the slot in its Awake(); it stays current.
  if (instance_.get() == this) instance_ = nullptr;
}

// Every move of the phase goes through here, so the rules of the header hold in one place.
bool RaceContext::enter(RacePhase next) {
  if (decided()) return false;
  // A second TimedOut is refused here too, so clockRanOut() takes its hold once per time-out.
  if (phase_ == RacePhase::TimedOut && next != RacePhase::Racing) return false;
  if (next == RacePhase::Menu && phase_ != RacePhase::Opening) return false;
  phase_ = next;
  return true;
}

void RaceContext::showMenu() { enter(RacePhase::Menu); }

bool RaceContext::start() { return enter(RacePhase::Racing); }

bool RaceContext::decide(RacePhase outcome, GameObject* who, const std::function<void()>& reaction) {
  if (!enter(outcome)) return false;
  // Phase and winner are both set before the reaction runs, so it reads the final result; a
  // refused report changes neither.
  winner = who;
  if (reaction) reaction();
  return true;
}

GameObject* RaceContext::player() const { return playerObject ? playerObject() : nullptr; }

bool RaceContext::playerFinished() { return decide(RacePhase::Won, player(), onPlayerWon); }

bool RaceContext::bossPlayerFinished() { return decide(RacePhase::Won, player(), onBossPlayerWon); }

bool RaceContext::botFinished(GameObject* bot) {
  // Capturing by reference is enough because decide() runs the reaction before it returns.
  return decide(RacePhase::Lost, bot, [&] {
    if (onBotWon) onBotWon(bot);
  });
}

bool RaceContext::animalFinished(GameObject* animal) {
  return decide(RacePhase::Lost, animal, [&] {
    if (onAnimalWon) onAnimalWon(animal);
  });
}

void RaceContext::ballHitGorilla() {
  if (onBallHitGorilla) onBallHitGorilla();
}

bool RaceContext::clockRanOut() {
  if (!enter(RacePhase::TimedOut)) return false;
  Time::hold(Hold::TimeOutPanel);
  return true;
}

void RaceContext::clockRestarted() {
  if (phase_ != RacePhase::TimedOut) {
    Log::info(std::string("race: more time granted while ") + racePhaseName(phase_) + "; the clock just runs on");
    return;
  }
  enter(RacePhase::Racing);
  Time::release(Hold::TimeOutPanel);
}

void RaceContext::showLostPanel() {
  if (onLostPanel) onLostPanel();
  Time::hold(Hold::LostPanel);
}

void RaceContext::pause() { Time::hold(Hold::Pause); }

void RaceContext::resume() {
  if (Time::isHeld(Hold::Pause)) Time::release(Hold::Pause);
}

void RaceContext::releaseHolds() {
  // Each hold is checked first, so one that was not taken is not released.
  for (Hold h : {Hold::Pause, Hold::LostPanel, Hold::TimeOutPanel})
    if (Time::isHeld(h)) Time::release(h);
}

}  // namespace flurry
