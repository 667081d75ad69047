/*
 * Lays out the widgets on two canvases and wires them both ways to one manager. Going out, each
 * builder stores pointers to its texts, bars and panel roots in the manager's fields, so later
 * changes to the screen go through those fields. Coming back, button presses and the pause key
 * call the manager's methods through lambdas. The panels are built once and start hidden, so
 * showing one needs no construction, only switching its root on.
 */
#include "scenes/gold_rush_ui.h"

#include "goldrush/gold_rush_manager.h"
#include "platform/ui_builder.h"
#include "scenes/panel_kit.h"
#include "scenes/yard_showcase.h"

namespace flurry {

using namespace panel_kit;

namespace {
// The batteries carried, top left: what the paths, pads and the time-out pay with.
void buildCounter(GameObject* canvas, GoldRushManager* m) {
  // The box is pinned to the corner while its parts are placed from its middle, so moving the
  // counter means changing this one offset.
  GameObject* box = UiBuilder::rect(canvas, "BatteryCounter", {0.0f, 1.0f}, {300, 120}, {190, -110});
  UiBuilder::image(box, "Back", {0.5f, 0.5f}, {300, 120}, {}, kNight, 60);
  UiBuilder::image(box, "Icon", {0.5f, 0.5f}, {96, 96}, {-86, 0}, Color::white(), 0, "battery");
  Text* t = UiBuilder::text(box, "Count", {0.5f, 0.5f}, {170, 100}, {44, 0}, "0", 64);
  m->batteryCollectText = t;
}

// The monster run's clock, top centre: its time and a bar that empties.
void buildClock(GameObject* canvas, GoldRushManager* m) {
  // Two nested nodes of the same size are handed over separately: the outer one as the whole run
  // UI, the inner one as the timer alone. Both are left active here.
  GameObject* ui = UiBuilder::rect(canvas, "GoldRushUI", {0.5f, 1.0f}, {420, 170}, {0, -120});
  GameObject* clock = UiBuilder::rect(ui, "GoldRushTimer", {0.5f, 0.5f}, {420, 170}, {});
  UiBuilder::image(clock, "Back", {0.5f, 0.5f}, {420, 150}, {}, kNight, 60);
  UiBuilder::image(clock, "Icon", {0.5f, 0.5f}, {80, 80}, {-140, 18}, Color::white(), 0, "clock");
  // Placeholder text that matches the default clock of 20 seconds. It is not read from the yard's
  // setup, so a yard with another clock shows the right time only once the manager writes to this
  // field.
  m->timer = UiBuilder::text(clock, "Time", {0.5f, 0.5f}, {240, 90}, {30, 18}, "00:20", 66);
  // Same size and place as the fill below, so this pale track shows wherever the red has emptied.
  UiBuilder::image(clock, "BarBack", {0.5f, 0.5f}, {340, 26}, {0, -42}, Color(1, 1, 1, 0.25f), 13);
  Image* fill = UiBuilder::image(clock, "BarFill", {0.5f, 0.5f}, {340, 26}, {0, -42}, kRed, 13);
  fill->fillMethod = UiFill::Horizontal;
  m->timeFiller = fill;
  m->goldRushUI = ui;
  m->goldRushTimerObject = clock;
}

// What to do, for the first seconds of a visit.
void buildHint(GameObject* canvas, GoldRushManager* m) {
  GameObject* hint = UiBuilder::rect(canvas, "GoldHint", {0.5f, 1.0f}, {900, 110}, {0, -300});
  UiBuilder::image(hint, "Back", {0.5f, 0.5f}, {900, 110}, {}, kNight, 55);
  Text* t = UiBuilder::text(hint, "Text", {0.5f, 0.5f}, {860, 90}, {}, "", 42);
  // The text may shrink from 42 down to 28 to fit its 860 by 90 box, which lets longer hints stay
  // inside the backing.
  t->bestFit = true;
  t->minFontSize = 28;
  // Hidden and still empty: the text has to be set before the hint is shown.
  hint->SetActive(false);
  m->hint = hint;
  m->hintText = t;
}

// Builds the corner button and the panel it leads to. Both are on the HUD's canvas, not on the one
// that holds the result panels.
void buildPause(GameObject* canvas, GoldRushManager* m) {
  // Each lambda keeps its own copy of this handle and tests it before the call, so a press with no
  // manager behind it does nothing. The other builders with buttons follow the same pattern.
  Ref<GoldRushManager> self(m);
  GameObject* corner = UiBuilder::rect(canvas, "PauseCorner", {1.0f, 1.0f}, {120, 120}, {-100, -110});
  iconButton(corner, "GoldPauseButton", {120, 120}, {0, 0}, "", "pause", kBlue, [self] {
    if (self) self->pause();
  });
  Panel p = panel(canvas, "GoldPausePanel", "PAUSED", kBlue, {760, 700});
  cardText(p.card, "Message", {0, 150}, {660, 90}, "Take a breather", 50, kSoftInk);
  iconButton(p.card, "ResumeButton", {520, 140}, {0, 0}, "RESUME", "play", kGo, [self] {
    if (self) self->Resume();
  });
  iconButton(p.card, "GoldHomeButton", {520, 140}, {0, -180}, "HOME", "home", kOrange, [self] {
    if (self) self->Home();
  });
  p.root->SetActive(false);
  m->pausePanel = p.root;
  // Escape or the pad's Start does what the pause button does, and resumes again.
  canvas->AddComponent<YardPauseKey>()->toggle = [self] {
    if (!self) return;
    // The panel's own active state decides, not a separate flag, so the key stays in step when the
    // game was paused or resumed by a button. This relies on pause() and Resume() switching the
    // panel.
    if (self->pausePanel && self->pausePanel->activeSelf()) self->Resume();
    else self->pause();
  };
}

// The path is built: a banner whose bar fills, then the reward panel.
void buildComplete(GameObject* canvas, GoldRushManager* m) {
  Ref<GoldRushManager> self(m);
  Panel done = panel(canvas, "PathBuiltPanel", "PATH BUILT!", kGold, {820, 560});
  mood(done.card, "happy", {0, 90}, 200, Color::hex(0xFFF1C7));
  UiBuilder::image(done.card, "FillBack", {0.5f, 0.5f}, {600, 40}, {0, -120}, Color::hex(0xDCE4F2), 20);
  Image* fill = UiBuilder::image(done.card, "Fill", {0.5f, 0.5f}, {600, 40}, {0, -120}, kGo, 20);
  fill->fillMethod = UiFill::Horizontal;
  // Starts empty, because this bar fills up as it runs, unlike the clock's bar.
  fill->fillAmount = 0.0f;
  done.root->SetActive(false);
  m->completePanel = done.root;
  m->completeFill = fill;

  // A second panel with its own root, so the banner can be hidden before the reward is shown.
  Panel reward = panel(canvas, "GoldRewardPanel", "GOLD RUSH CLEAR!", kGold, {880, 1000});
  mood(reward.card, "cool", {0, 250}, 220, Color::hex(0xFFF1C7));
  // The amounts here and on the double button come from the manager's constants, so changing a
  // constant changes the label with it.
  coinsRow(reward.card, {0, 40}, std::to_string(GoldRushManager::kCompleteReward));
  Button* dbl = iconButton(reward.card, "DoubleRewardButton", {620, 150}, {0, -140}, "x2  " + std::to_string(GoldRushManager::kCompleteDouble),
                           "video", kGo, [self] {
                             if (self) self->doubleRewardClicked();
                           });
  // This button is kept so the manager can reach it later; the decline button needs no field, as
  // it only calls back.
  m->doublRewardButton = dbl;
  iconButton(reward.card, "NoThanksButton", {420, 120}, {0, -330}, "NO THANKS", "", kGrey, [self] {
    if (self) self->noThanksClicked();
  });
  reward.root->SetActive(false);
  m->levelComplete = reward.root;
}

// Shown when there is nothing left to build. Its single button leaves through exitGold(), the same
// call that declines the time-out offer.
void buildYardDone(GameObject* canvas, GoldRushManager* m) {
  Ref<GoldRushManager> self(m);
  Panel p = panel(canvas, "YardDonePanel", "ALL PATHS BUILT", kGold, {820, 640});
  mood(p.card, "cool", {0, 110}, 200, Color::hex(0xFFF1C7));
  cardText(p.card, "Message", {0, -50}, {700, 90}, "This gold mine is yours!", 48, kSoftInk);
  iconButton(p.card, "YardDoneExitButton", {520, 140}, {0, -200}, "RACE ON", "play", kGo, [self] {
    if (self) self->exitGold();
  });
  p.root->SetActive(false);
  m->yardDonePanel = p.root;
}

// The run ended by the clock, with an offer to double what was earned.
void buildTimeOut(GameObject* canvas, GoldRushManager* m) {
  Ref<GoldRushManager> self(m);
  Panel p = panel(canvas, "GoldTimeOutPanel", "TIME'S UP!", kRed, {880, 980});
  mood(p.card, "stars", {0, 250}, 210, Color::hex(0xFFE1DC));
  cardText(p.card, "Message", {0, 100}, {760, 80}, "Your batteries paid", 46, kSoftInk);
  UiBuilder::image(p.card, "CoinsBack", {0.5f, 0.5f}, {420, 130}, {0, -10}, Color::hex(0xFFF1C7), 65);
  UiBuilder::image(p.card, "Coin", {0.5f, 0.5f}, {96, 96}, {-120, -10}, Color::white(), 0, "coin");
  // The sum depends on the run, so it starts at "0" and is filled in through this field.
  m->goldCollected = cardText(p.card, "Collected", {40, -10}, {240, 110}, "0", 70);
  // Calls doubleReward(), not the doubleRewardClicked() of the path reward: the two offers have
  // separate entry points and must not be swapped.
  iconButton(p.card, "TimeOutDoubleButton", {620, 150}, {0, -170}, "x2 COINS", "video", kGo, [self] {
    if (self) self->doubleReward();
  });
  iconButton(p.card, "TimeOutExitButton", {420, 120}, {0, -350}, "NO THANKS", "", kGrey, [self] {
    if (self) self->exitGold();
  });
  p.root->SetActive(false);
  m->timeOutPanel = p.root;
}
}  // namespace

// `m` must not be null, since the builders write to its fields straight away. Call this before
// anything uses those fields.
Joystick* buildGoldRushUi(GoldRushManager* m) {
  GameObject* canvas = UiBuilder::canvas("GoldRushCanvas", 10);
  Joystick* stick = UiBuilder::joystick(canvas);
  buildCounter(canvas, m);
  buildHint(canvas, m);
  buildClock(canvas, m);
  buildPause(canvas, m);
  // The result panels get their own canvas with a higher number than the HUD's, which keeps them
  // apart from the counter, clock and pause panel.
  GameObject* panels = UiBuilder::canvas("GoldRushPanels", 20);
  buildComplete(panels, m);
  buildYardDone(panels, m);
  buildTimeOut(panels, m);
  return stick;
}

}  // namespace flurry
