#include "race/race_modes.h"

namespace flurry {

namespace {
std::string normal(int index, const char* what) { return "Normal_Mode_Level" + std::to_string(index) + what; }
std::string hurdles(int index, const char* what) { return "Hurdles_Mode_Level_" + std::to_string(index) + what; }

const RaceModeRules kRules[] = {
    {RaceMode::Main, nullptr, false, false, 1.0f, false},
    {RaceMode::Tutorial, "Tutorial", false, false, 0.0f, false},
    {RaceMode::Test, nullptr, true, false, 1.0f, false},
    {RaceMode::Boss, "Boss Mode", true, true, 1.0f, false},
    // Hurdles levels are timed by the main level the player has reached, twice over.
    {RaceMode::Hurdles, "New Levels", true, false, 2.0f, true},
    {RaceMode::GoldRush, nullptr, true, false, 0.0f, false},
    {RaceMode::Monster, nullptr, true, false, 0.0f, false},
};
}  // namespace

const RaceModeRules& RaceModeRules::of(RaceMode m) {
  for (const RaceModeRules& r : kRules)
    if (r.mode == m) return r;
  return kRules[0];
}

std::string RaceModeRules::caption(const RaceNumbers& n) const {
  switch (mode) {
    case RaceMode::Test: return "LEVEL " + std::to_string(n.test + 1);
    case RaceMode::Boss: return "BOSS FIGHT";
    case RaceMode::Hurdles: return "LEVEL " + std::to_string(n.hurdles + 1);
    case RaceMode::Tutorial: return "TUTORIAL";
    default: return "LEVEL " + std::to_string(n.selected + 1);
  }
}

int RaceModeRules::levelIndex(const RaceNumbers& n) const { return mode == RaceMode::Hurdles ? n.hurdles : n.selected; }

// A Hurdles race is counted among the Hurdles levels from its start to its end, never as the
// main level the player happens to have reached.
std::string RaceModeRules::startEvent(const RaceNumbers& n) const {
  if (mode == RaceMode::Boss) return "Boss_Mode_Level_Start";
  if (mode == RaceMode::Hurdles) return hurdles(n.hurdles, "_Start");
  return normal(n.selected, "_Start");
}

std::string RaceModeRules::completeEvent(const RaceNumbers& n) const {
  if (mode == RaceMode::Boss) return "Boss_Mode_Level_Complete";
  if (mode == RaceMode::Hurdles) return hurdles(n.hurdles, "_Complete");
  return normal(levelIndex(n), "_Complete");
}

std::vector<std::string> RaceModeRules::failedEvents(const RaceNumbers& n) const {
  if (mode == RaceMode::Boss) return {"Boss_Mode_Level_Failed"};
  if (mode == RaceMode::Hurdles) return {hurdles(n.hurdles, "_Failed")};
  return {normal(n.selected, "_Failed")};
}

}  // namespace flurry
