#pragma once
// What differs between the kinds of race, in one table: the scene a race loads, whether it
// skips the menu, who races the player, its caption, its clock and its analytics events. The
// race manager, the clock and the bots ask here instead of testing the mode themselves.
#include <string>
#include <vector>

#include "state/race_request.h"

namespace flurry {

/// The numbers a race's texts are made of, as stored when the race opens.
struct RaceNumbers {
  /// The stored main level index (selectedLevelId).
  int selected = 0;
  /// The stored Hurdles level index (hurdlesLevelId).
  int hurdles = 0;
  /// The main level index a test race plays.
  int test = 0;
};

struct RaceModeRules {
  RaceMode mode = RaceMode::Main;
  /// The named level scene it loads; null: the main level's scene by build index.
  const char* scene = nullptr;
  /// The race starts as soon as the scene has opened, without the menu.
  bool skipsMenu = false;
  /// The Boss animals race the player instead of the bots.
  bool animals = false;
  /// The clock is this many times the stored main level's time; 0: no clock shows.
  float clockFactor = 1.0f;
  /// Stores HurdlePlayed = 1 when it loads.
  bool marksHurdlePlayed = false;

  /// The level caption ("LEVEL 3", "BOSS FIGHT", "TUTORIAL").
  std::string caption(const RaceNumbers& n) const;
  /// The level index the race's events and results name.
  int levelIndex(const RaceNumbers& n) const;
  /// The analytics event logged as the race starts.
  std::string startEvent(const RaceNumbers& n) const;
  /// The analytics event logged when the player wins.
  std::string completeEvent(const RaceNumbers& n) const;
  /// The analytics events logged when a rival wins.
  std::vector<std::string> failedEvents(const RaceNumbers& n) const;

  /// The rules of `m`.
  static const RaceModeRules& of(RaceMode m);
};

}  // namespace flurry
