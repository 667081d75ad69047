/*
 * Keeps one pending race request for the whole process, which the static calls share through
 * slot(), and maps each race mode to its text.
 */
#include "state/race_request.h"

namespace flurry {

namespace {
std::optional<RaceRequest>& slot() {
  static std::optional<RaceRequest> pending;
  return pending;
}
}  // namespace

void RaceRequest::open(const RaceRequest& r) { slot() = r; }
// The reference is to the live slot, so a later open or clear changes what the caller sees through
// it.
const std::optional<RaceRequest>& RaceRequest::pending() { return slot(); }
bool RaceRequest::pendingIs(RaceMode m) { return slot() && slot()->mode == m; }
void RaceRequest::clear() { slot().reset(); }

const char* raceModeName(RaceMode m) {
  switch (m) {
    case RaceMode::Main: return "main";
    case RaceMode::Tutorial: return "tutorial";
    case RaceMode::Test: return "test";
    case RaceMode::Boss: return "boss";
    case RaceMode::Hurdles: return "hurdles";
    case RaceMode::GoldRush: return "goldrush";
    case RaceMode::Monster: return "monster";
  }
  return "main";
}

}  // namespace flurry
