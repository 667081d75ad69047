#pragma once
// Scenes for looking at the race's screens without a race: the test yard with the racers' name
// tags popping their faces, the coin counter and the clock, and one of the panels on top.
// Registered as "HudPreview" (no panel) and "HudPreview Won", "... Lost", "... BossLost",
// "... BossWon", "... Tutorial", "... TimeOut".
#include <string>

#include "platform/object.h"

namespace flurry {

/// Drives a preview: shows its panel and sets the tags' faces off once everything has started.
class RaceHudPreview : public Component {
 public:
  /// The panel to show; null: none.
  Ref<GameObject> panel;
  /// The clock's frame, kept in view (the tutorial hides it on a fresh store).
  Ref<GameObject> timerFrame;
  /// Seconds of real time before the faces pop.
  float delay = 0.3f;

  /// Shows the panel and the clock and, after `delay`, a different face on every tag.
  void Start() override;
};

}  // namespace flurry
