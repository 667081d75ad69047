/*
 * Builds the ad timer's component and wires its screens to it: the warning, one of two reward
 * panels, and the loading curtain. Each builder creates its widgets, stores the ones the timer
 * needs in the timer's fields and then leaves its screen inactive, so nothing shows until it is
 * switched on. Button handlers go the other way, calling the timer through a Ref that is tested
 * first. In the Gold Rush panel a small component refreshes the offer each time the panel is
 * enabled.
 */
#include "scenes/ad_timer_ui.h"

#include "ads/ad_loading.h"
#include "ads/in_game_ad.h"
#include "ads/loading_text.h"
#include "goldrush/gold_reward_video_bar.h"
#include "goldrush/gold_reward_video_manager.h"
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
  // The ring starts empty; the timer gets it as its filler, over the faint full disc that marks
  // the whole circle.
  ring->fillAmount = 0;
  UiBuilder::image(w, "Icon", {0.5f, 0.5f}, {58, 44}, {-140, 0}, Color::white(), 0, "video");
  Text* label = UiBuilder::text(w, "AdWarningText", {0.5f, 0.5f}, {270, 110}, {60, 2}, "", 62);
  timer.adWarning = label;
  timer.adWarningObject = w->transform();
  timer.filler = ring;
  // Hidden only after the timer has its references, which it needs to bring the warning back.
  w->SetActive(false);
}

// The Gold Rush panel tells what the reward bar (the yard's reward gate) showing now would pay,
// each time it opens; with nothing to pay its button rests (no video for nothing).
class GoldBarOffer final : public Component {
 public:
  /// The panel's AdGoldButton.
  Ref<Button> button;
  /// The bar's label ("X2", "+7") and what it does.
  Ref<Text> value, what;
  /// Reads the bar as the panel opens.
  void OnEnable() override {
    // The reference checks below let this run even before the builder has filled in the button and
    // the texts.
    const GoldRewardVideoBar* bar = GoldRewardVideoManager::offer();
    // A times-two gate in view that only waits for a pile says so, rather than that there is none.
    const GoldRewardVideoBar* good = GoldRewardVideoManager::goodBar();
    // Three cases follow. With a bar on offer, its label and effect are shown. With no offer but a
    // good bar that multiplies, the text asks for batteries first. Otherwise, including a good bar
    // that only adds, it says there is no gate to take.
    const bool waitsForPile = !bar && good && good->isMult;
    if (value) value->text = bar ? GoldRewardVideoBar::label(bar->giveVal, bar->isMult) : "";
    if (what)
      what->text = bar ? (bar->isMult ? "Doubles the batteries you carry"
                                      : "Adds " + std::to_string(bar->giveVal) + " batteries to your pile")
                       : waitsForPile ? "Pick up batteries first: the gate doubles them"
                                      : "No reward gate to take right now";
    // Only a bar on offer enables the button; the waiting gate changes the text but leaves the
    // button resting.
    if (button) button->interactable = bar != nullptr;
  }
};

// What both panels end with: the timer's removal for this scene and no thanks.
void buildPanelExits(GameObject* card, inGameAd& timer, float removeY, float noThanksY, const std::string& removeLabel) {
  // The panel's handlers can run long after this call, so they keep a Ref and not the reference
  // passed in.
  Ref<inGameAd> self(&timer);
  iconButton(card, "RemoveAdTimerButton", {640, 130}, {0, removeY}, removeLabel, "video", kPurple, [self] {
    if (self) self->showRewardedToRemoveAd();
  });
  UiBuilder::button(card, "AdNoThanksButton", {0.5f, 0.5f}, {420, 120}, {0, noThanksY}, "NO THANKS", kGrey, [self] {
    if (self) self->noThanksButtonClicked();
  });
}

void buildGoldRewardPanel(GameObject* canvas, inGameAd& timer) {
  Ref<inGameAd> self(&timer);
  Panel p = panel(canvas, "InGameAdPanel", "TAKE A BREAK!", kGold, {900, 1100});
  GameObject* c = p.card;
  cardText(c, "Message", {0, 330}, {800, 110}, "An ad is due. Watch one for the reward gate's prize:", 48, kSoftInk)->wrap = true;
  UiBuilder::image(c, "BarHalo", {0.5f, 0.5f}, {150, 150}, {-210, 160}, Color::hex(0xFFF1C7), 0, "circle");
  UiBuilder::image(c, "Battery", {0.5f, 0.5f}, {110, 110}, {-210, 160}, Color::white(), 0, "battery");
  Text* value = cardText(c, "BarValue", {20, 160}, {260, 130}, "", 96);
  Text* what = cardText(c, "BarText", {0, 40}, {800, 80}, "", 44, kSoftInk);
  // The three possible sentences differ much in length, so the line shrinks to stay within its 800
  // by 80 box.
  what->bestFit = true;
  Button* gold = iconButton(c, "AdGoldButton", {640, 130}, {0, -100}, "TAKE THE PRIZE", "video", kGo, [self] {
    if (self) self->goldRewarded();
  });
  buildPanelExits(c, timer, -260, -410, "NO ADS THIS RUN");
  // Added to the panel's root, the object that is switched on and off, so that opening the panel
  // triggers the refresh.
  auto* offer = p.root->AddComponent<GoldBarOffer>();
  offer->button = gold;
  offer->value = value;
  offer->what = what;
  // This panel sets only inGamePanel; the timer's ballScaleRewarded and coinsRewarded stay as they
  // were, since it has no such buttons.
  timer.inGamePanel = p.root;
  p.root->SetActive(false);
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
  // The timer plays the click itself on its choices, so these skip the wrapper's.
  for (Button* b : {ball, coins}) b->onClick.RemoveAllListeners();
  // Added after the listeners were cleared; in the other order the clearing would remove this
  // handler too and leave the button dead.
  ball->onClick.AddListener([self] {
    if (self) self->rewardButtonClicked();
  });
  coins->onClick.AddListener([self] {
    if (self) self->rewardCashClicked();
  });
  buildPanelExits(c, timer, -370, -520, "NO ADS THIS LEVEL");
  timer.inGamePanel = p.root;
  timer.ballScaleRewarded = ball;
  timer.coinsRewarded = coins;
  p.root->SetActive(false);
}

// The shade is twice the 1080 by 1920 layout in both directions, so it still covers the edges on
// screens of another shape.
void buildCurtain(GameObject* canvas, inGameAd& timer) {
  GameObject* curtain = UiBuilder::fill(canvas, "InGameAdLoadingPanel");
  UiBuilder::image(curtain, "Shade", {0.5f, 0.5f}, {1080 * 2, 1920 * 2}, {}, Color(0.03f, 0.04f, 0.09f, 0.82f));
  UiBuilder::image(curtain, "Spinner", {0.5f, 0.5f}, {150, 150}, {0, 90}, kGold, 0, "ring");
  Text* t = UiBuilder::text(curtain, "LoadingText", {0.5f, 0.5f}, {900, 120}, {0, -70}, "", 64);
  // The text starts empty; this component is given the label and the phrases to show in it.
  auto* lt = curtain->AddComponent<LoadingText>();
  lt->text = t;
  lt->loadingStrings = {"Loading ad...", "Almost there...", "Just a moment...", "Nearly ready...", "Here it comes!"};
  curtain->AddComponent<AdLoading>();
  curtain->SetActive(false);
  timer.adLoadingPanel = curtain->transform();
}

}  // namespace

inGameAd* buildGameplayAdTimer(AdTimerPanel kind) {
  GameObject* go = GameObject::create("InGameAd");
  auto* timer = go->AddComponent<inGameAd>();
  buildWarning(UiBuilder::canvas("AdWarningCanvas", 25), *timer);
  GameObject* panels = UiBuilder::canvas("AdPanelCanvas", 40);
  // Any kind other than GoldRush gets the race's panel. The canvas orders 25, 40 and 60 stack the
  // warning below the panel and the curtain above both.
  if (kind == AdTimerPanel::GoldRush) buildGoldRewardPanel(panels, *timer);
  else buildRewardPanel(panels, *timer);
  buildCurtain(UiBuilder::canvas("AdCurtainCanvas", 60), *timer);
  return timer;
}

}  // namespace flurry::scenes
