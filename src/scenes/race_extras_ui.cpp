/*
 * Builds two sets of race extras as hidden panels: the bonus and monster offers, and the mode
 * choice. buildPowerUps makes the controller on an object of its own, fills two panels whose
 * buttons call back into it, and hands it both panel roots. buildModeSelection does the same
 * against the play manager, which receives the panel. The button handlers hold weak Refs, so a
 * press after the target is gone does nothing.
 */
#include "scenes/race_extras_ui.h"

#include "extras/power_ups_manager.h"
#include "flow/game_play_manager.h"
#include "platform/image.h"
#include "platform/ui_builder.h"
#include "scenes/panel_kit.h"

namespace flurry::scenes {

using namespace panel_kit;

namespace {
// The badge that says a button plays a video first.
void videoBadge(Button* b, Vector2 buttonSize) {
  // Centres the badge near the button's top right corner. For a 640 by 160 button that is (290,
  // 70), so the 96 by 72 badge sticks out 18 past the right edge and 26 above the top.
  GameObject* g = UiBuilder::rect(b->gameObject(), "AdBadge", {0.5f, 0.5f}, {96, 72},
                                  {buttonSize.x * 0.5f - 30, buttonSize.y * 0.5f - 10});
  Image* back = UiBuilder::image(g, "Back", {0.5f, 0.5f}, {96, 72}, {}, kRed, 20);
  // Neither badge image takes the pointer, so a press on the badge still reaches the button under
  // it.
  back->raycastTarget = false;
  Image* icon = UiBuilder::image(g, "Icon", {0.5f, 0.5f}, {58, 44}, {}, Color::white(), 0, "video");
  icon->raycastTarget = false;
}
}  // namespace

PowerUpsManager* buildPowerUps(GameObject* canvas, GamePlayManager* gm) {
  auto* pu = GameObject::create("PowerUpsManager")->AddComponent<PowerUpsManager>();
  // The handlers copy this Ref, not the raw pointer, because the buttons sit under the canvas and
  // may outlive the controller.
  Ref<PowerUpsManager> self(pu);
  if (gm) gm->powerUps = pu;

  Panel bonus = panel(canvas, "BonusLevelPanel", "BONUS LEVEL!", kGold, {880, 1040});
  mood(bonus.card, "happy", {0, 250}, 230, Color::hex(0xFFF1C7));
  cardText(bonus.card, "Message", {0, 70}, {780, 90}, "Play a bonus round for extra coins", 48, kSoftInk);
  const Vector2 wide{640, 160};
  Button* gold = iconButton(bonus.card, "AcceptBonusButton", wide, {0, -90}, "GOLD RUSH", "coin", kGo, [self] {
    if (self) self->acceptBonusLevel();
  });
  videoBadge(gold, wide);
  Button* boss = iconButton(bonus.card, "AcceptBossButton", wide, {0, -270}, "BOSS RACE", "star", kPurple, [self] {
    if (self) self->acceptBossLevel();
  });
  videoBadge(boss, wide);
  iconButton(bonus.card, "CloseBonusButton", {420, 130}, {0, -430}, "NO THANKS", "", kGrey, [self] {
    if (self) self->closeBonusLevel();
  });
  bonus.root->SetActive(false);
  pu->bonusLevelPanel = bonus.root;

  Panel monster = panel(canvas, "RewardedLevelPanel", "MONSTER RUN!", kRed, {880, 960});
  mood(monster.card, "angry", {0, 220}, 230, Color::hex(0xFFE1DC));
  cardText(monster.card, "Message", {0, 40}, {780, 90}, "Beat the clock, dodge the monsters", 48, kSoftInk);
  Button* run = iconButton(monster.card, "AcceptMonsterButton", wide, {0, -130}, "PLAY IT", "play", kGo, [self] {
    if (self) self->acceptMonsterLevel();
  });
  videoBadge(run, wide);
  iconButton(monster.card, "CloseRewardedButton", {420, 130}, {0, -310}, "NO THANKS", "", kGrey, [self] {
    if (self) self->closeRewardedLevel();
  });
  monster.root->SetActive(false);
  pu->rewardedLevelPanel = monster.root;
  return pu;
}

void buildModeSelection(GameObject* canvas, GamePlayManager* gm) {
  Ref<GamePlayManager> owner(gm);
  Panel p = panel(canvas, "ModeSelectionPanel", "CHOOSE A MODE", kPurple, {860, 900});
  mood(p.card, "cool", {0, 200}, 220, Color::hex(0xEEE3FF));
  iconButton(p.card, "BossModeButton", {640, 160}, {0, -20}, "BOSS RACE", "star", kPurple, [owner] {
    if (owner) owner->StartDefeatMode();
  });
  iconButton(p.card, "NormalModeButton", {640, 160}, {0, -200}, "NORMAL RACE", "play", kGo, [owner] {
    if (owner) owner->StartHardMode();
  });
  // BACK hides the panel directly and needs no manager, so it works with a null gm too, when the
  // two mode buttons do nothing.
  Ref<GameObject> root(p.root);
  iconButton(p.card, "CloseModeButton", {400, 120}, {0, -360}, "BACK", "", kGrey, [root] {
    if (root) root->SetActive(false);
  });
  p.root->SetActive(false);
  if (gm) gm->ModeSelectionPanel = p.root;
}

}  // namespace flurry::scenes
