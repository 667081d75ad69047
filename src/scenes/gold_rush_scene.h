#pragma once
// The "GoldRush" scene: a snowy yard with gold batteries on their home spots, boarded doors on its
// far edge each with a buy point before it, a path of unbuilt steps beyond each door leading over
// icy water to a goal, a reward bar, the monsters of the monster run with a walking mesh to chase
// on, the runner with its follow camera, and the screens (src/scenes/gold_rush_ui.h). The layout
// comes from the yard file (src/scenes/gold_yard_file.h).
#include <string>

#include "platform/scene.h"

namespace flurry {

/// The yard file the scene reads (in the levels folder).
inline constexpr const char* kGoldYardFile = "goldrush.json";

/// Builds the scene for the run the pending request asks for (a monster run for
/// RaceRequest{Monster}; with none pending, the stored offer mode says), and drops the request.
void buildGoldRush(Scene& scene);

}  // namespace flurry
