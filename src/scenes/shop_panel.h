#pragma once
// The item shop screen of the race scene: the turning preview on its turntable (a stage of its
// own beside the course, with the shop's orbit camera), the character and colour pickers with
// their tabs, the select / buy / watch / play buttons, the coin label, the store panel and the
// daily-rewards panel.
//
// Object names, for scene code and scripted players:
//   panels  "ShopPanel", "StorePanel", "DailyRewardPanel"; the stage "ShopStage" with
//           "Turntable" and "PreviewModels"; the drag pad "PreviewPad"
//   buttons "SkinsTab", "ColorsTab", "CharacterButton" + i, "ColorButton" + i (built 0.5 s after
//           the grids first show), "SelectButton", "BuyButton", "WatchToUnlockButton",
//           "ShopPlayButton", "CloseShopButton", "DailyRewardButton", "ClaimDailyButton",
//           "CloseDailyButton", "StoreButton", "StoreFreeCoinsButton", "CloseStoreButton"
#include "platform/object.h"

namespace flurry {

class GamePlayManager;

/// Builds the shop (on a canvas of its own, "ShopCanvas", over the race screens) for the race manager `gm` (its shopPanel, characterSelection
/// and colorSelection); the panel and the stage start hidden.
void buildShopPanel(GameObject* canvas, GamePlayManager* gm);

}  // namespace flurry
