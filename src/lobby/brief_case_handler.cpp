/*
 * Opens the lobby's reward panel when the player touches the briefcase, then ignores further
 * touches for a second.
 */
#include "lobby/brief_case_handler.h"

#include "lobby/reward_panel_script.h"
#include "lobby/shop_manager.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace flurry {

void BriefCaseHandler::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player") || triggerBool) return;
  ShopManager* shop = ShopManager::instance.get();
  if (!shop) return;
  // Set only once a shop is found, so a touch without one does not start the cooldown.
  triggerBool = true;
  if (GameObject* panel = shop->RewardPanel.get()) {
    // Handed over before the panel is activated, so it is in place when the panel wakes.
    if (auto* script = panel->GetComponent<RewardPanelScript>()) script->currentBriefCase = gameObject();
    panel->SetActive(true);
  }
  if (shop->PlayerCanvas) shop->PlayerCanvas->SetActive(false);
  invoke(1.0f, [this] { triggerBool = false; });
}

}  // namespace flurry
