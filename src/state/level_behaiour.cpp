/*
 * Fills the layout's part lists from its descendants and hands out one bot pace that stays fixed
 * after the first request.
 */
#include "state/level_behaiour.h"

#include "platform/random.h"

namespace flurry {

void LevelBehaiour::Awake() { collect(); }

void LevelBehaiour::collect() {
  tilesManager.clear();
  eliminaters.clear();
  for (ColorPlacer* c : gameObject()->GetComponentsInChildren<ColorPlacer>(true)) tilesManager.push_back(c);
  for (Eliminater* e : gameObject()->GetComponentsInChildren<Eliminater>(true)) eliminaters.push_back(e);
  startPoint = gameObject()->GetComponentInChildren<StartPoint>(true);
  levelCompleteAnim = gameObject()->GetComponentInChildren<LevelCompleteAnim>(true);
  for (auto& c : tilesManager) c->setTiles();
}

float LevelBehaiour::botPace() {
  // A negative pace_ means not drawn yet. When botPaceTo is not above botPaceFrom, the pace is
  // botPaceFrom and no random number is used.
  if (pace_ < 0.0f) pace_ = botPaceTo > botPaceFrom ? Random::range(botPaceFrom, botPaceTo) : botPaceFrom;
  return pace_;
}

}  // namespace flurry
