#include "scenes/ad_timer_ui.h"

#include "ads/ad_loading.h"
#include "ads/in_game_ad.h"
#include "ads/loading_text.h"
#include "platform/ui_builder.h"
#include "scenes/panel_kit.h"

namespace flurry::scenes {

using namespace panel_kit;

namespace {

void buildWarning(GameObject* canvas, inGameAd& timer) {
  GameObject* w = UiBuilder::rect(canvas, "AdWarning", {0.5f, 1.0f}, {420, 150}, {0, -380});
  UiBuilder::image(w, "Back", {0.5f, 0.5f}, {420, 130}, {}, kNight, 65);
  UiBuilder::image(w, "RingBack", {0.5f, 0.5f}, {104, 104}, {-140, 0}, Color(1, 1, 1, 0.25f), 0, "circle");
  Image* ring = UiBuilder::image(w, "Ring", {0.5f, 0.5f}, {104, 104}, {-140, 0}, kGold, 0, "circle");
  ring->fillMethod = UiFill::Radial360;
  ring->fillOrigin = 2;
  ring->fillAmount = 0;
  UiBuilder::image(w, "Icon", {0.5f, 0.5f}, {58, 44}, {-140, 0}, Color::white(), 0, "video");
  Text* label = UiBuilder::text(w, "AdWarningText", {0.5f, 0.5f}, {270, 110}, {60, 2}, "", 62);
  timer.adWarning = label;
  timer.adWarningObject = w->transform();
  timer.filler = ring;
  w->SetActive(false);
}

void buildRewardPanel(GameObject* canvas, inGameAd& timer) {
  Ref<inGameAd> self(&timer);
  Panel p = panel(canvas, "InGameAdPanel", "TAKE A BREAK!", kPurple, {900, 1220});
  GameObject* c = p.card;
  cardText(c, "Message", {0, 390}, {800, 110}, "An ad is due. Watch one for a reward:", 48, kSoftInk)->wrap = true;
  // Ball growth.
  UiBuilder::image(c, "BallHalo", {0.5f, 0.5f}, {110, 110}, {-200, 225}, kBlue, 0, "circle");
  UiBuilder::image(c, "Ball", {0.5f, 0.5f}, {84, 84}, {-200, 225}, Color::white(), 0, "circle");
  cardText(c, "BallText", {70, 225}, {420, 90}, "A BIGGER BALL", 52);
  Button* ball = iconButton(c, "AdBallButton", {640, 150}, {0, 70}, "GROW MY BALL", "video", kBlue, {});
  // Coins.
  coinsRow(c, {0, -80}, "+500");
  Button* coins = iconButton(c, "AdCoinsButton", {640, 150}, {0, -210}, "500 COINS", "video", kGold, {});
  iconButton(c, "RemoveAdTimerButton", {640, 130}, {0, -370}, "NO ADS THIS LEVEL", "video", kPurple, [self] {
    if (self) self->showRewardedToRemoveAd();
  });
  // The timer plays the click itself on its choices, so these skip the wrapper's.
  for (Button* b : {ball, coins}) b->onClick.RemoveAllListeners();
  ball->onClick.AddListener([self] {
    if (self) self->rewardButtonClicked();
  });
  coins->onClick.AddListener([self] {
    if (self) self->rewardCashClicked();
  });
  UiBuilder::button(c, "AdNoThanksButton", {0.5f, 0.5f}, {420, 120}, {0, -520}, "NO THANKS", kGrey, [self] {
    if (self) self->noThanksButtonClicked();
  });
  timer.inGamePanel = p.root;
  timer.ballScaleRewarded = ball;
  timer.coinsRewarded = coins;
  p.root->SetActive(false);
}

void buildCurtain(GameObject* canvas, inGameAd& timer) {
  GameObject* curtain = UiBuilder::fill(canvas, "InGameAdLoadingPanel");
  UiBuilder::image(curtain, "Shade", {0.5f, 0.5f}, {1080 * 2, 1920 * 2}, {}, Color(0.03f, 0.04f, 0.09f, 0.82f));
  UiBuilder::image(curtain, "Spinner", {0.5f, 0.5f}, {150, 150}, {0, 90}, kGold, 0, "ring");
  Text* t = UiBuilder::text(curtain, "LoadingText", {0.5f, 0.5f}, {900, 120}, {0, -70}, "", 64);
  auto* lt = curtain->AddComponent<LoadingText>();
  lt->text = t;
  lt->loadingStrings = {"Loading ad...", "Almost there...", "Just a moment...", "Nearly ready...", "Here it comes!"};
  curtain->AddComponent<AdLoading>();
  curtain->SetActive(false);
  timer.adLoadingPanel = curtain->transform();
}

}  // namespace

inGameAd* buildGameplayAdTimer() {
  GameObject* go = GameObject::create("InGameAd");
  auto* timer = go->AddComponent<inGameAd>();
  buildWarning(UiBuilder::canvas("AdWarningCanvas", 25), *timer);
  buildRewardPanel(UiBuilder::canvas("AdPanelCanvas", 40), *timer);
  buildCurtain(UiBuilder::canvas("AdCurtainCanvas", 60), *timer);
  return timer;
}

}  // namespace flurry::scenes
