/*
 * Keeps the reasons for a freeze as bits in one mask and derives the time scale from that mask and
 * the gameplay scale. Each change to either ends in apply, so the scale follows at once.
 */
#include "platform/time.h"

#include <cmath>
#include <string>

#include "platform/log.h"

namespace flurry {

namespace {
std::uint32_t bit(Hold r) { return 1u << unsigned(r); }
}  // namespace

const char* holdName(Hold r) {
  switch (r) {
    case Hold::Pause: return "pause";
    case Hold::LostPanel: return "lost panel";
    case Hold::TimeOutPanel: return "time-out panel";
    case Hold::FullScreenAd: return "full-screen ad";
    case Hold::AdCurtain: return "ad curtain";
    case Hold::GoldRushPanel: return "gold rush panel";
    case Hold::RewardPanel: return "reward panel";
    case Hold::kCount: break;
  }
  return "unknown";
}

void Time::apply() { timeScale = held_ ? 0.0f : gameplayScale_; }

// With Pause and LostPanel both held the mask is 3; releasing LostPanel leaves 1, so the game
// stays frozen.
void Time::hold(Hold r) {
  held_ |= bit(r);
  apply();
}

void Time::release(Hold r) {
  if (!(held_ & bit(r))) {
    Log::info(std::string("time: released '") + holdName(r) + "', which was not held");
    return;
  }
  held_ &= ~bit(r);
  apply();
}

bool Time::isHeld(Hold r) { return (held_ & bit(r)) != 0; }

bool Time::anyHeld() { return held_ != 0; }

void Time::setGameplayScale(float scale) {
  if (!std::isfinite(scale) || scale <= 0.0f) {
    Log::error("time: gameplay scale " + std::to_string(scale) + " refused; it stays " + std::to_string(gameplayScale_));
    return;
  }
  // Set during a freeze, the new scale is only stored; the last release puts it into effect.
  gameplayScale_ = scale;
  apply();
}

float Time::gameplayScale() { return gameplayScale_; }

void Time::resetHolds() {
  held_ = 0;
  gameplayScale_ = 1.0f;
  apply();
}

}  // namespace flurry
