/*
 * Builds the race's screens and the racers' floating tags, and wires them to the components that
 * run them. buildRaceHud makes a root with the transitions and the countdown, then calls one
 * builder per panel; these hide their panel, and its root ends up in the RaceHud handles. Buttons
 * reach the race through weak Refs to the transitions, the countdown or a reward component on the
 * panel. Components receive the images, labels and buttons they drive as plain fields, so a part
 * added here has an effect only once it is handed over. attachEmoji works apart from all this, on
 * one racer at a time.
 */
#include "scenes/race_hud.h"

#include <string>

#include "ads/max_ad_manager.h"
#include "audio/sound_manager.h"
#include "flow/demo_toast.h"
#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "flow/ui.h"
#include "items/character_filler_reward.h"
#include "items/character_unlock.h"
#include "items/player_data.h"
#include "items/player_menu_manager.h"
#include "items/complete_reward.h"
#include "items/failreward.h"
#include "platform/audio.h"
#include "platform/audio_clips.h"
#include "platform/log.h"
#include "platform/toast.h"
#include "platform/ui.h"
#include "race/cameramovement.h"
#include "race/emoji_controller.h"
#include "race/player_controller.h"
#include "race/onboarding_hints.h"
#include "race/quarn_manager.h"
#include "platform/mesh_renderer.h"
#include "scenes/emoji_faces.h"
#include "scenes/panel_kit.h"
#include "scenes/title_flash.h"

namespace flurry {

namespace {

using namespace panel_kit;

// A result sting on the panel's root, played by the panel's reward component.
AudioSource* sting(GameObject* root, const char* clip) {
  auto* src = root->AddComponent<AudioSource>();
  src->clip = AudioClips::get(clip);
  // Without this the sting would start by itself when its object wakes; it has to wait for the
  // component that holds the source.
  src->playOnAwake = false;
  return src;
}

// The win screen: the coins of the win with the one doubler, then either the character meter
// (claim, no thanks / continue) or the plain complete panel (next, home, lobby).
void buildWon(GameObject* canvas, RaceHud& hud, Ref<ui> screens) {
  Panel p = panel(canvas, "WonPanel", "LEVEL COMPLETE!", kGold, {880, 1180});
  GameObject* c = p.card;
  coinsRow(c, {0, 380}, std::to_string(kLevelCoins));
  // The label is found by name, so coinsRow must leave a child called "Coins" with a Text on it.
  // Both reward components below share this one label.
  Text* coinsText = c->transform()->Find("Coins")->gameObject()->GetComponent<Text>();
  // The handler is empty because the doubler belongs to the components: Complete_reward gets its
  // object and CharacterUnlock gets the button itself.
  Button* twice = iconButton(c, "DoubleCoinsButton", {520, 130}, {0, 235}, "x2 COINS", "video", kPurple, {});

  // The character meter and the plain complete panel take the same rectangle, from y -570 to 130,
  // just below the doubler, whose lower edge is at 170. They are two pages of one card, so only
  // one of them may show at a time.
  GameObject* meter = UiBuilder::rect(c, "CharacterPanel", {0.5f, 0.5f}, {880, 700}, {0, -220});
  cardText(meter, "Caption", {0, 270}, {760, 70}, "NEW CHARACTER", 48, kSoftInk);
  UiBuilder::image(meter, "Halo", {0.5f, 0.5f}, {330, 330}, {0, 60}, Color::hex(0xE3ECF8), 0, "circle");
  // The dark silhouette and the filler share place and size. At fill 0 just the silhouette shows,
  // and a growing vertical fill covers it bit by bit. Change the size or position of one and the
  // other must follow.
  Image* bg = UiBuilder::image(meter, "Silhouette", {0.5f, 0.5f}, {260, 260}, {0, 60}, Color::hex(0x10131C));
  Image* fill = UiBuilder::image(meter, "Filler", {0.5f, 0.5f}, {260, 260}, {0, 60}, Color::white());
  fill->fillMethod = UiFill::Vertical;
  fill->fillAmount = 0;
  Button* claim = iconButton(meter, "ClaimCharacterButton", {560, 150}, {0, -160}, CharacterUnlock::kAddFillText, "video", kGo, {});
  Text* claimText = claim->gameObject()->transform()->Find("Label")->gameObject()->GetComponent<Text>();
  // NO THANKS spans y -355 to -245 and CONTINUE -365 to -215, so they overlap and are meant as
  // alternatives. CharacterUnlock gets both.
  Button* no = UiBuilder::button(meter, "NoThanksButton", {0.5f, 0.5f}, {380, 110}, {0, -300}, "NO THANKS", kGrey);
  Button* go = iconButton(meter, "ContinueButton", {560, 150}, {0, -290}, "CONTINUE", "play", kGo, {});

  GameObject* plain = UiBuilder::rect(c, "CompletePanel", {0.5f, 0.5f}, {880, 700}, {0, -220});
  for (int i = 0; i < 3; ++i) {
    // The middle star is larger and higher: i = 0, 1, 2 gives x -190, 0, 190, with y 180, 210, 180
    // and sides 160, 200, 160.
    const float x = float(i - 1) * 190, y = i == 1 ? 210.0f : 180.0f, side = i == 1 ? 200.0f : 160.0f;
    // The shadow is made before its star and sits 8 lower, so the star covers all but a rim of it.
    UiBuilder::image(plain, "StarShadow", {0.5f, 0.5f}, {side, side}, {x, y - 8}, Color::hex(0xD9962A), 0, "star");
    UiBuilder::image(plain, "Star", {0.5f, 0.5f}, {side, side}, {x, y}, kGold, 0, "star");
  }
  iconButton(plain, "NextButton", {600, 170}, {0, -40}, "NEXT", "play", kGo, [screens] {
    // The race manager has stored the next level already; reopening the race scene plays it.
    if (ui* u = screens.get()) {
      if (u->isTutorial) u->next();
      else u->restartlevel();
    }
  });
  iconButton(plain, "HomeButton", {150, 150}, {-200, -240}, "", "home", kBlue, [screens] {
    if (ui* u = screens.get()) u->home();
  });
  Button* lobby = iconButton(plain, "LobbyButton", {340, 150}, {90, -240}, "LOBBY", "bag", kOrange, [screens] {
    if (ui* u = screens.get()) u->Lobby();
  });
  hud.lobbyButton = lobby;

  // Both reward components sit on the panel's root, so they become active together with the panel,
  // not when the HUD is built.
  auto* coins = p.root->AddComponent<Complete_reward>();
  coins->level_complete = sting(p.root, "winSting");
  coins->completetext = coinsText;
  coins->rewardXbtn = twice->gameObject();
  auto* unlock = p.root->AddComponent<CharacterUnlock>();
  unlock->BG = bg;
  unlock->filler = fill;
  unlock->claimText = claimText;
  unlock->claimButton = claim;
  unlock->noThanksButton = no;
  unlock->continueButton = go;
  unlock->doubleRewardButton = twice;
  unlock->characterPanel = meter;
  unlock->completePanel = plain;
  unlock->coinsText = coinsText;
  // Links the two components that share the doubler: when CharacterUnlock reports the doubling,
  // Complete_reward is told as well. The Ref keeps the callback harmless if that component has
  // gone first.
  unlock->onDoubled = [coins = Ref<Complete_reward>(coins)] {
    if (coins) coins->doubled();
  };
  // Hidden last, once the components have their fields, so whatever runs when the panel is first
  // shown finds them set.
  p.root->SetActive(false);
  hud.won = p.root;
}

void buildLost(GameObject* canvas, RaceHud& hud, Ref<ui> screens) {
  Panel p = panel(canvas, "GameLostPanel", "LEVEL FAILED", kRed, {880, 1060});
  GameObject* c = p.card;
  mood(c, "ouch", {0, 250}, 250, Color::hex(0xFFE1DC));
  Text* message = cardText(c, "Message", {0, 60}, {760, 90}, "So close! Try again?", 56, kSoftInk);
  // The same spot as the message above: a practice race and a real one need different words.
  // failreward gets both objects, so just one of the two should be visible.
  Text* practice = cardText(c, "TutorialMessage", {0, 60}, {760, 90}, "Just practice: try again!", 54, kSoftInk);
  auto* skip = p.root->AddComponent<failreward>();
  skip->level_fail = sting(p.root, "loseSting");
  skip->tutorialObject = practice->gameObject();
  skip->noTutorialObject = message->gameObject();
  // The capture reuses the name but turns the raw pointer into a Ref, so the handler can tell
  // whether the component still exists.
  iconButton(c, "SkipLevelButton", {600, 150}, {0, -90}, "SKIP LEVEL", "video", kPurple, [skip = Ref<failreward>(skip)] {
    if (skip) skip->ShowRewardedAd();
  });
  iconButton(c, "RestartButton", {600, 170}, {0, -270}, "RETRY", "restart", kGo, [screens] {
    if (ui* u = screens.get()) u->restartlevel();
  });
  iconButton(c, "HomeButton", {150, 150}, {0, -440}, "", "home", kBlue, [screens] {
    if (ui* u = screens.get()) u->home();
  });
  p.root->SetActive(false);
  hud.gamelost = p.root;
}

void buildBossLost(GameObject* canvas, RaceHud& hud, Ref<ui> screens) {
  Panel p = panel(canvas, "BossLostPanel", "THE BOSS WINS!", Color::hex(0x7A4FD6), {880, 1000});
  GameObject* c = p.card;
  mood(c, "angry", {0, 230}, 250, Color::hex(0xEEE3FF));
  cardText(c, "Message", {0, 40}, {760, 90}, "Grow a bigger ball!", 56, kSoftInk);
  iconButton(c, "RestartButton", {600, 170}, {0, -140}, "TRY AGAIN", "restart", kGo, [screens] {
    // A Boss loss has cleared the request; ask for another Boss race.
    RaceRequest::open({RaceMode::Boss});
    // Comes after the request, so the Boss mode is already asked for when the transition starts.
    // In the other order the next race could open without it.
    if (ui* u = screens.get()) u->restartleveldefeat();
  });
  iconButton(c, "HomeButton", {420, 150}, {0, -330}, "HOME", "home", kBlue, [screens] {
    if (ui* u = screens.get()) u->home();
  });
  p.root->SetActive(false);
  hud.gamelostdefeat = p.root;
}

// The Boss win: kept as its own builder so what a Boss win grants can go onto its card. The crown, the next character's percentage bar (a full one offers its video),
// the coins, and the way on.
}  // namespace

// Builds the Boss win card around a CharacterFillerReward, which gets the bar, its heads, the
// percentage and the offer's prompt and buttons. It stands outside the unnamed namespace because
// the header declares it for other code. The whole Panel is returned, not just its root, so a
// caller can add to the card; buildRaceHud keeps only the root.
panel_kit::Panel buildBossWonPanel(GameObject* canvas, Ref<ui> screens) {
  Panel p = panel(canvas, "BossWonPanel", "BOSS DEFEATED!", kGold, {880, 1300});
  GameObject* c = p.card;
  mood(c, "crown", {0, 430}, 170, Color::hex(0xFFF1C7));
  // A Boss win grows the win screen's character meter too, behind this panel.
  p.root->AddComponent<CharacterUnlock>()->bossRace = [] { return true; };
  // This is the component behind the bar the player sees here. The CharacterUnlock above gets no
  // images or buttons on this panel, only the answer that this is a Boss race.
  auto* bar = p.root->AddComponent<CharacterFillerReward>();
  bar->fillWhenShown = true;
  GameObject* back = UiBuilder::rect(c, "FillerBar", {0.5f, 0.5f}, {800, 130}, {0, 270});
  bar->mainBG = back;
  // The roster's length is not asked for: the loop runs until data(i) gives null. An empty roster
  // leaves the bar without heads.
  for (int i = 0; PlayerMenuManager::data(i); ++i) {
    const PlayerData* d = PlayerMenuManager::data(i);
    // The heads lie on one another at the left end of the bar, so one at most should show. No
    // index is skipped, so heads[i] belongs to roster character i.
    Image* head = UiBuilder::image(back, "Head" + std::to_string(i), {0.5f, 0.5f}, {110, 110}, {-320, 0}, d->playerMat, 0,
                                   d->playerSpriteunlocked);
    bar->heads.push_back(head->gameObject());
  }
  // The track runs from x -210 to 250, between the heads, which end at -265, and the percentage
  // centred at 320. The fill repeats its rectangle exactly, so a full bar covers the track.
  UiBuilder::image(back, "Track", {0.5f, 0.5f}, {460, 64}, {20, 0}, Color::hex(0xDCE6F5), 32);
  Image* fill = UiBuilder::image(back, "Fill", {0.5f, 0.5f}, {460, 64}, {20, 0}, kGo, 32);
  fill->fillMethod = UiFill::Horizontal;
  // Starts empty to agree with the "0%" label below; the component takes over both from here.
  fill->fillAmount = 0;
  bar->playerFillImage = fill;
  bar->carFillText = cardText(back, "Percent", {320, 0}, {150, 80}, "0%", 54);
  coinsRow(c, {0, 120}, "+" + std::to_string(kLevelCoins));
  Text* prompt = cardText(c, "FillerPrompt", {0, 0}, {780, 70}, "Full! Watch a video to own it", 44, kSoftInk);
  // The prompt, CLAIM and NO THANKS make up the offer for a full bar. The component gets them as
  // objects, so it can show or hide them without knowing about the buttons' handlers.
  bar->adText = prompt->gameObject();
  Ref<CharacterFillerReward> barRef(bar);
  Button* claim = iconButton(c, "ClaimCharacterButton", {560, 130}, {0, -105}, "CLAIM", "video", kGo, [barRef] {
    if (barRef) barRef->watchAdClicked();
  });
  bar->adButton = claim->gameObject();
  Button* no = UiBuilder::button(c, "NoThanksButton", {0.5f, 0.5f}, {380, 100}, {0, -225}, "NO THANKS", kGrey, [barRef] {
    // This button comes from the plain builder, which adds no click of its own as the icon button
    // wrapper does, so the handler plays it.
    clickSound();
    if (barRef) barRef->noThanks();
  });
  bar->nothankButton = no->gameObject();
  iconButton(c, "NextButton", {600, 160}, {0, -375}, "NEXT", "play", kGo, [screens] {
    if (ui* u = screens.get()) u->restartlevel();
  });
  iconButton(c, "HomeButton", {420, 130}, {0, -535}, "HOME", "home", kBlue, [screens] {
    if (ui* u = screens.get()) u->home();
  });
  p.root->SetActive(false);
  return p;
}

namespace {

void buildTutorialDone(GameObject* canvas, RaceHud& hud, Ref<ui> screens) {
  Panel p = panel(canvas, "TutorialDonePanel", "WELL DONE!", kGo, {880, 940});
  GameObject* c = p.card;
  mood(c, "stars", {0, 210}, 250, Color::hex(0xDDF6E3));
  cardText(c, "Message", {0, 20}, {760, 90}, "You are ready to race!", 56, kSoftInk);
  // The same transition the win panel's NEXT takes when the tutorial flag is set, but without
  // testing the flag, since this panel is for the tutorial alone.
  iconButton(c, "ContinueButton", {600, 170}, {0, -180}, "LET'S GO", "play", kGo, [screens] {
    if (ui* u = screens.get()) u->next();
  });
  p.root->SetActive(false);
  hud.tutorialDone = p.root;
}

void buildTimeOut(GameObject* canvas, RaceHud& hud, Ref<QuarnManager> countdown) {
  Panel p = panel(canvas, "TimeOutPanel", "TIME'S UP!", kBlue, {880, 1000});
  GameObject* c = p.card;
  // A clock face.
  UiBuilder::image(c, "ClockRim", {0.5f, 0.5f}, {250, 250}, {0, 230}, kBlue, 0, "circle");
  UiBuilder::image(c, "ClockFace", {0.5f, 0.5f}, {206, 206}, {0, 230}, Color::white(), 0, "circle");
  // The long hand is 86 tall and centred 36 above the pin, so it reaches from 7 below the centre
  // to 79 above it. The short one runs from 5 left to 57 right. Both stay inside the face's radius
  // of 103, and the pin, of radius 15, hides their tails.
  UiBuilder::image(c, "HandLong", {0.5f, 0.5f}, {16, 86}, {0, 230 + 36}, kInk, 8);
  UiBuilder::image(c, "HandShort", {0.5f, 0.5f}, {62, 16}, {26, 230}, kInk, 8);
  UiBuilder::image(c, "Pin", {0.5f, 0.5f}, {30, 30}, {0, 230}, kRed, 0, "circle");
  cardText(c, "Message", {0, 40}, {780, 110}, "Watch a video for 100 more seconds", 50, kSoftInk)->wrap = true;
  Button* more = iconButton(c, "MoreTimeButton", {600, 170}, {0, -140}, "+100 SEC", "video", kPurple, {});
  // The wrapper has already added its click sound. Clearing the listeners drops it, leaving the
  // countdown's call as the single listener, so the click is not heard twice.
  more->onClick.RemoveAllListeners();
  more->onClick.AddListener([countdown] {
    if (QuarnManager* q = countdown.get()) q->rewardedTime();
  });
  // The countdown plays the click itself on both choices, so these two skip the wrapper's.
  UiBuilder::button(c, "MissOutButton", {0.5f, 0.5f}, {420, 130}, {0, -330}, "NO THANKS", kGrey, [countdown] {
    if (QuarnManager* q = countdown.get()) q->missOut();
  });
  p.root->SetActive(false);
  hud.timeOutPanel = p.root;
}

// The Boss race's opening title: what this race is and what wins it, gone by itself after a
// moment. It lets the pointer through: the race under it has started.
void buildBossTitle(GameObject* canvas, RaceHud& hud) {
  GameObject* root = UiBuilder::fill(canvas, "BossTitle");
  auto* group = root->AddComponent<CanvasGroup>();
  // Set on the group at the root, so it covers the whole title; the separate flags on the images
  // and texts below repeat it part by part.
  group->blocksRaycasts = false;
  GameObject* body = UiBuilder::rect(root, "Banner", {0.5f, 0.5f}, {900, 330}, {0, 360});
  UiBuilder::image(body, "Back", {0.5f, 0.5f}, {900, 330}, {}, Color::hex(0x3B2470, 0.9f), 56)->raycastTarget = false;
  UiBuilder::image(body, "Ribbon", {0.5f, 0.5f}, {760, 150}, {0, 70}, Color::hex(0x7A4FD6), 40)->raycastTarget = false;
  Text* title = UiBuilder::text(body, "Title", {0.5f, 0.5f}, {720, 140}, {0, 74}, UiBuilder::buttonCase("Boss race"), 96);
  title->bestFit = true;
  title->raycastTarget = false;
  Text* what = UiBuilder::text(body, "Goal", {0.5f, 0.5f}, {820, 120}, {0, -80}, "Beat the animals to the finish!", 50);
  what->bestFit = true;
  // Best fit may shrink a long line, but not below 30, so the goal stays readable.
  what->minFontSize = 30;
  what->raycastTarget = false;
  auto* flash = root->AddComponent<TitleFlash>();
  // TitleFlash gets the banner and the group separately: the group takes in the full-screen root,
  // the transform just the banner.
  flash->body = body->transform();
  flash->group = group;
  // The Boss race starts as its scene opens, behind the opening fade: the title waits it out.
  flash->delaySeconds = 0.9f;
  // Starts hidden like the panels. Whoever opens a Boss race shows it through the handle.
  root->SetActive(false);
  hud.bossTitle = root;
}

// The first races' hints (see OnboardingHints): on the screen, the steering hand and "collect
// more snow", neither catching the pointer (the joystick lies under them); in the world, the
// arrow over the own lane and the pulse at its foot.
void buildOnboarding(GameObject* canvas, RaceHud& hud) {
  // The component lives on the root, which stays active, and not on the hints themselves: they are
  // switched off here, and a component on a hidden object could not bring itself back.
  auto* hints = hud.root->AddComponent<OnboardingHints>();
  hud.hints = hints;

  // Anchored to the bottom edge of the screen with its centre 520 up, so it covers heights 330 to
  // 710 whatever the screen's height.
  GameObject* steer = UiBuilder::rect(canvas, "SteerHint", {0.5f, 0.0f}, {760, 380}, {0, 520});
  steer->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  UiBuilder::image(steer, "Back", {0.5f, 0.5f}, {760, 200}, {0, -70}, kNight, 60);
  Text* how = UiBuilder::text(steer, "Text", {0.5f, 0.5f}, {700, 80}, {0, -40}, UiBuilder::buttonCase("Drag to steer"), 60);
  how->bestFit = true;
  Text* keys = UiBuilder::text(steer, "Keys", {0.5f, 0.5f}, {700, 60}, {0, -110}, "or use the arrow keys", 42);
  keys->bestFit = true;
  keys->minFontSize = 26;
  // An empty holder for glow and icon. OnboardingHints gets its transform, so moving the holder
  // moves both.
  GameObject* hand = UiBuilder::rect(steer, "Hand", {0.5f, 0.5f}, {150, 150}, {0, 110});
  UiBuilder::image(hand, "Glow", {0.5f, 0.5f}, {170, 170}, {0, 0}, Color::hex(0xFFFFFF, 0.35f), 0, "circle");
  UiBuilder::image(hand, "Icon", {0.5f, 0.5f}, {130, 130}, {0, 0}, Color::white(), 0, "hand");
  hints->steerHint = steer;
  hints->hand = hand->transform();
  steer->SetActive(false);

  GameObject* more = UiBuilder::rect(canvas, "MoreSnowHint", {0.5f, 0.5f}, {760, 150}, {0, 330});
  more->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  UiBuilder::image(more, "Back", {0.5f, 0.5f}, {760, 150}, {}, Color::hex(0x2B6CB0, 0.92f), 60);
  // The flake ends at x -250 and the text box starts at -230, which is why the text is centred at
  // 50 and not at 0.
  UiBuilder::image(more, "Flake", {0.5f, 0.5f}, {100, 100}, {-300, 0}, Color::white(), 0, "snowflake");
  Text* t = UiBuilder::text(more, "Text", {0.5f, 0.5f}, {560, 110}, {50, 2}, UiBuilder::buttonCase("Collect more snow!"), 58);
  t->bestFit = true;
  t->minFontSize = 30;
  hints->moreSnowHint = more;
  more->SetActive(false);

  // The arrow: a card that always faces the camera, pointing down at the lane.
  GameObject* arrow = GameObject::create("LaneArrow");
  auto* ac = arrow->AddComponent<Canvas>();
  ac->worldSpace = true;
  ac->worldSize = {160, 160};
  // World size is canvas size times scale: 160 * 0.008 = 1.28 units for the card, and 1.2 for the
  // 150 wide arrow on it.
  ac->worldScale = 0.008f;
  UiBuilder::image(arrow, "Arrow", {0.5f, 0.5f}, {150, 150}, {}, kRed, 0, "down")->raycastTarget = false;
  // Arrow and pulse have no parent, so hiding the HUD canvas does not hide them. OnboardingHints
  // gets both and has to switch them itself.
  hints->laneArrow = arrow;
  arrow->SetActive(false);

  GameObject* pulse = GameObject::create("LanePulse");
  auto* pm = pulse->AddComponent<MeshRenderer>();
  pm->shape = PrimitiveShape::Cylinder;
  pm->material.color = Color::hex(0xFFE066, 0.55f);
  pm->material.shading = 0.0f;
  // Squashes the cylinder into a thin disc lying on the ground.
  pulse->transform()->localScale = {1.4f, 0.02f, 1.4f};
  hints->lanePulse = pulse;
  pulse->SetActive(false);
}

}  // namespace

// Works in an order that matters: the controllers first, since the panels' buttons capture Refs to
// them; then the counter and clock on the root; then the panels; last the camera rig, which copies
// handles the panel builders have filled in. The panels hang under the canvas beside the root, not
// under it, so showing or hiding one leaves the controllers running. The returned struct holds
// Refs and owns nothing.
RaceHud buildRaceHud(GameObject* canvas, cameramovement* rig) {
  if (!canvas) canvas = UiBuilder::canvas("RaceHudCanvas", 20);
  RaceHud hud;

  GameObject* root = UiBuilder::fill(canvas, "RaceScreens");
  hud.root = root;
  ui* screens = root->AddComponent<ui>();
  QuarnManager* countdown = root->AddComponent<QuarnManager>();
  hud.screens = screens;
  hud.countdown = countdown;

  // The coin counter, top centre.
  GameObject* coins = UiBuilder::rect(root, "CoinCounter", {0.5f, 1.0f}, {340, 110}, {0, -95});
  // Marks the counter as ground that the racers' name tags must stay off; the timer frame gets the
  // same mark. It pairs with keptApart on the tags' canvases.
  RectTransform::of(coins)->keepsTagsOut = true;
  UiBuilder::image(coins, "Back", {0.5f, 0.5f}, {340, 110}, {}, kNight, 55);
  UiBuilder::image(coins, "Coin", {0.5f, 0.5f}, {92, 92}, {-118, 0}, Color::white(), 0, "coin");
  Text* coinText = UiBuilder::text(coins, "CoinText", {0.5f, 0.5f}, {230, 96}, {40, 2}, "$0", 60);
  coinText->bestFit = true;
  // The transitions component and the returned struct point at the same label, so what the
  // component writes is what a reader of the handle sees.
  screens->earningText = coinText;
  hud.coinText = coinText;

  // The countdown in its frame, under the counter; the frame hides on the tutorial level.
  Image* frame = UiBuilder::image(root, "TimerFrame", {0.5f, 1.0f}, {250, 96}, {0, -222}, Color::hex(0xFFFFFF, 0.92f), 48);
  RectTransform::of(frame->gameObject())->keepsTagsOut = true;
  UiBuilder::image(frame->gameObject(), "Dot", {0.5f, 0.5f}, {46, 46}, {-82, 0}, kRed, 0, "circle");
  Text* timerText = UiBuilder::text(frame->gameObject(), "TimerText", {0.5f, 0.5f}, {170, 90}, {28, 2}, "00:00", 56);
  timerText->color = kInk;
  // Dark ink on a nearly white frame needs no outline.
  timerText->outlineWidth = 0;
  countdown->timer = timerText;
  hud.timerFrame = frame->gameObject();
  hud.timerText = timerText;

  Ref<ui> screensRef(screens);
  buildTimeOut(canvas, hud, Ref<QuarnManager>(countdown));
  // Countdown and panel need each other: the panel's buttons capture the countdown, so it exists
  // first, and its own field can be set only once the panel is built.
  countdown->timeOutPanel = hud.timeOutPanel;
  buildWon(canvas, hud, screensRef);
  buildLost(canvas, hud, screensRef);
  buildBossLost(canvas, hud, screensRef);
  hud.wondefeat = buildBossWonPanel(canvas, screensRef).root;
  buildBossTitle(canvas, hud);
  buildOnboarding(canvas, hud);
  buildTutorialDone(canvas, hud, screensRef);

  // The rig gets the four result panels alone. The time-out and tutorial panels are not passed on,
  // so code that needs them goes through the returned handles.
  if (rig) {
    rig->won = hud.won;
    rig->gamelost = hud.gamelost;
    rig->gamelostdefeat = hud.gamelostdefeat;
    rig->wondefeat = hud.wondefeat;
  }
  return hud;
}

// Builds the tag as a child of the racer, so it travels along, and gives an EmojiController its
// meter, name label and three lists of faces. A racer carrying a PLayerController gets another
// plate colour and a taller kept-clear box. The name is left empty here. A null racer is logged
// and gives null, so a caller that uses the result must check it.
GameObject* attachEmoji(GameObject* racer) {
  if (!racer) {
    Log::error("attachEmoji: no racer to put a name tag on");
    return nullptr;
  }
  // A world-space card above the head: faces on top, the name plate, the snow meter below.
  GameObject* tag = GameObject::create("EmojiTag", racer->transform());
  tag->transform()->localPosition = {0, 2.5f, 0};
  auto* canvas = tag->AddComponent<Canvas>();
  canvas->worldSpace = true;
  canvas->worldSize = {300, 260};
  // The card of 300 by 260 becomes 1.8 by 1.56 world units.
  canvas->worldScale = 0.006f;
  auto* emoji = tag->AddComponent<EmojiController>();

  const bool player = racer->GetComponent<PLayerController>() != nullptr;
  // Tags never cover each other or the HUD: the plate (and the player's meter under it) is the
  // part kept clear; the faces above it come and go.
  canvas->keptApart = true;
  // The boxes follow the layout below, measured from the card's lower left corner. The plate is
  // 250 wide on a 300 wide card, so it starts at x 25; 62 tall around y 72, it spans 41 to 103.
  // The player's box starts at 3 instead, the foot of the meter, and is 100 tall. Move the plate
  // or the meter and these numbers must change too.
  canvas->apartBox = player ? UiRect{25, 3, 250, 100} : UiRect{25, 41, 250, 62};
  GameObject* meter = UiBuilder::image(tag, "SnowMeter", {0.5f, 0.0f}, {220, 34}, {0, 20}, Color::hex(0x1B2540, 0.75f), 17)
                          ->gameObject();
  Image* fill = UiBuilder::image(meter, "SnowFill", {0.5f, 0.5f}, {208, 22}, {}, Color::hex(0x9FE3FF), 11);
  fill->fillMethod = UiFill::Horizontal;
  fill->fillAmount = 0;
  // "Enough for the ramp": placed and shown by the first races' hints.
  GameObject* enough = UiBuilder::rect(meter, "EnoughMark", {0.5f, 0.5f}, {18, 56}, {});
  // A dark edge with a lighter bar inside, 4 showing on each side. At 56 tall the mark stands out
  // 11 above and below the 34 tall meter.
  UiBuilder::image(enough, "Edge", {0.5f, 0.5f}, {18, 56}, {}, Color::hex(0x7A4A00, 0.9f), 6)->raycastTarget = false;
  UiBuilder::image(enough, "Bar", {0.5f, 0.5f}, {10, 48}, {}, Color::hex(0xFFD35C), 4)->raycastTarget = false;
  enough->SetActive(false);
  meter->SetActive(false);  // shown by the tag itself on the player
  // The controller gets the fill, not the meter. The meter is the fill's parent, and the preview
  // scene climbs from one to the other, so keep them nested directly.
  emoji->ballScale = fill;

  Image* plate = UiBuilder::image(tag, "Plate", {0.5f, 0.0f}, {250, 62}, {0, 72},
                                  player ? Color::hex(0xFF8A3D, 0.92f) : Color::hex(0x2B3A55, 0.8f), 31);
  Text* name = UiBuilder::text(plate->gameObject(), "Name", {0.5f, 0.5f}, {236, 56}, {0, 1}, "", 40);
  name->bestFit = true;
  name->outlineWidth = 3;
  name->outlineColor = Color(0, 0, 0, 0.45f);
  emoji->name = name;
  // A racer awake already has looked for its tag before it existed.
  if (auto* pc = racer->GetComponent<PLayerController>(); pc && !pc->emoji) pc->emoji = emoji;

  // Makes one icon per face, all in the same place above the plate: 130 tall around y 182 is 117
  // to 247, clear of the plate's top at 103. Names join prefix and face, as in "Hit_dizzy". Each
  // list keeps the order of its faces.
  auto icons = [&](const std::vector<std::string>& faces, const char* prefix, std::vector<Ref<GameObject>>& into) {
    for (const std::string& face : faces) {
      Image* i = UiBuilder::image(tag, std::string(prefix) + "_" + face, {0.5f, 0.0f}, {130, 130}, {0, 182}, Color::white());
      i->sprite = EmojiFaces::get(face);
      i->raycastTarget = false;
      into.push_back(i->gameObject());
    }
  };
  icons(EmojiFaces::hitFaces(), "Hit", emoji->hitEmojis);
  icons(EmojiFaces::cheerFaces(), "Cheer", emoji->cheerEmojis);
  icons(EmojiFaces::winFaces(), "Win", emoji->winEmojis);
  return tag;
}

}  // namespace flurry
