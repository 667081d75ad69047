// Until the rides move their racers, each one hands the racer back at once.
#include "race/ai_controller.h"
#include "race/lift_manager.h"
#include "race/player_controller.h"
#include "race/ride_hand_back.h"
#include "race/ride_manager.h"
#include "race/slide_manager.h"

namespace flurry {

// Detaches the racer first, so it no longer moves with the ride, then chooses by tag and kind. Any
// kind other than Lift or Ride takes the slide entry. A tagged racer without the matching
// controller is only unparented.
void handBackRacer(Transform* racer, RideKind kind) {
  if (!racer) return;
  racer->SetParent(nullptr);
  GameObject* g = racer->gameObject();
  if (g->CompareTag("Player")) {
    if (auto* p = g->GetComponent<PLayerController>()) {
      if (kind == RideKind::Lift) p->playerAfterLift();
      else if (kind == RideKind::Ride) p->playerAfterRide();
      else p->playerAfterSlide();
    }
  } else if (g->CompareTag("Bot")) {
    if (auto* b = g->GetComponent<AIcontroller>()) {
      if (kind == RideKind::Lift) b->startMovingAfterLift();
      else if (kind == RideKind::Ride) b->startMovingAfterRide();
      else b->startMovingAfterSlide();
    }
  }
}

// Here startActivity goes straight to startMoving within the same call: no carrying, no throw and
// no waiting for an arrival. Each manager differs only in the RideKind it passes on, which selects
// the controller's entry.
void LiftManager::startActivity(Transform* racer) { startMoving(racer); }
void LiftManager::startMoving(Transform* racer) { handBackRacer(racer, RideKind::Lift); }
void RideManager::startActivity(Transform* racer) { startMoving(racer); }
void RideManager::startMoving(Transform* racer) { handBackRacer(racer, RideKind::Ride); }
void SlideManager::startActivity(Transform* racer) { startMoving(racer); }
void SlideManager::startMoving(Transform* racer) { handBackRacer(racer, RideKind::Slide); }

}  // namespace flurry
