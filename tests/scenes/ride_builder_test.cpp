#include "scenes/ride_builder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "race/eliminater.h"
#include "race/lift_manager.h"
#include "race/ride_manager.h"
#include "race/slide_manager.h"
#include "race/stairs.h"
#include "scenes/level_builder.h"
#include "scenes/level_file.h"
#include "state/level_behaiour.h"
#include "state/levels_number_manager.h"

using namespace flurry;

namespace {

// Every ride of the shipped main levels puts its racer down where it can race on: on the
// walkable mesh of the next stage (which keeps a body's width off fences and edges), in the
// racer's own lane, level with the stage top.
TEST(RideBuilder, EveryShippedRideLandsItsRacerOnTheNextStagesWalkableGround) {
  Log::setQuiet(true);
  const auto& cat = LevelsNumberManager::shipped();
  int rides = 0;
  for (const std::string& file : cat.levelFiles) {
    SCOPED_TRACE(file);
    auto setup = readLevelFile(LevelsNumberManager::levelsDir() + "/" + file);
    ASSERT_TRUE(setup.has_value());
    Engine engine;
    engine.createScene("Level");
    GameObject* root = LevelBuilder::build(*setup, "Layout");
    auto* lb = root->GetComponent<LevelBehaiour>();
    Navigation& nav = engine.system<Navigation>();
    ASSERT_TRUE(nav.rebuild());
    for (size_t k = 0; k < lb->eliminaters.size(); ++k) {
      const float nextTop = root->transform()->Find("Stage" + std::to_string(k))->position().y + setup->stages[k].gate.rise;
      for (auto& st : lb->eliminaters[k]->Stairs_) {
        Vector3 landing;
        if (st->isEndLift) {
          // Where the cabin, once up, lets its racer step out.
          LiftManager* lift = st->liftManager.get();
          lift->liftMoveable->localPosition.y = LiftManager::kCabinTopY;
          landing = lift->liftEndPoint->position();
        } else if (st->isEndRide) {
          landing = st->rideManager->playerEndPos->position();
        } else if (st->isEndSlide) {
          landing = st->slideManager->splineComputer->transform()->child(0)->position();
        } else {
          continue;
        }
        ++rides;
        EXPECT_NEAR(landing.y, nextTop, 1e-3f);
        EXPECT_NEAR(landing.x, st->transform()->position().x, 0.3f);
        Vector3 hit;
        EXPECT_TRUE(nav.SamplePosition(landing, hit, 0.25f)) << st->gameObject()->name << " of gate " << k;
        EXPECT_LT(std::abs(hit.x - landing.x) + std::abs(hit.z - landing.z), 0.05f);
      }
    }
  }
  EXPECT_GT(rides, 0);
  Log::setQuiet(false);
}

}  // namespace
