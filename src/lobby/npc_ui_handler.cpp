/*
 * Swaps a customer's two bubbles on a timer, with running_ holding the routine so it can be ended
 * midway.
 */
#include "lobby/npc_ui_handler.h"

#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

namespace {
void show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
}  // namespace

void NPCUiHandler::Demand_CR() {
  // Otherwise an earlier demand would run out and show the happy face too soon.
  stopRoutine(running_);
  running_ = startRoutine(demand());
}

void NPCUiHandler::StopDemand_CR() {
  stopRoutine(running_);
  running_ = {};
}

Routine NPCUiHandler::demand() {
  show(happyImage, false);
  show(demandImage, true);
  co_await seconds(kDemandSeconds);
  show(happyImage, true);
  show(demandImage, false);
}

}  // namespace flurry
