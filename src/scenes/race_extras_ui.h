#pragma once
// The race scene's extras on screen: the power-up controller with its two offer panels (a bonus
// level: Gold Rush or Boss; the monster run) and the mode choice. The race scene builder calls
// these; the scene owns what they make.
//
// Object names: panels "BonusLevelPanel", "RewardedLevelPanel", "ModeSelectionPanel"; buttons
// "AcceptBonusButton", "AcceptBossButton", "CloseBonusButton", "AcceptMonsterButton",
// "CloseRewardedButton", "BossModeButton", "NormalModeButton", "CloseModeButton".
#include "platform/object.h"

namespace flurry {

class GamePlayManager;
class PowerUpsManager;

namespace scenes {

/// The power-up controller (on an object of its own) and its offer panels under `canvas`; it
/// becomes `gm->powerUps`.
PowerUpsManager* buildPowerUps(GameObject* canvas, GamePlayManager* gm);
/// The mode choice (a Boss race or a normal one) under `canvas`; it becomes
/// `gm->ModeSelectionPanel`, hidden.
void buildModeSelection(GameObject* canvas, GamePlayManager* gm);

}  // namespace scenes
}  // namespace flurry
