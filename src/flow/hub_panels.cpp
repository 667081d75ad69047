#include "flow/hub_panels.h"

#include <string>

#include "flow/demo_toast.h"
#include "flow/game_manager.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace flurry {

namespace {

const Color kShade(0, 0, 0, 0.55f);
const Color kCard = Color::hex(0xF4F8FF);
const Color kInk = Color::hex(0x27324A);
const Color kGo = Color::hex(0x4CC46A);
const Color kClose = Color::hex(0xE8553D);

// A dark title on a light card: the builder's text is white for the scene, these sit on cards.
Text* cardText(GameObject* parent, const std::string& name, Vector2 offset, Vector2 size, const std::string& s,
               float fontSize) {
  Text* t = UiBuilder::text(parent, name, {0.5f, 0.5f}, size, offset, s, fontSize);
  t->color = kInk;
  t->outlineWidth = 0;
  return t;
}

// A full-window shade that swallows the pointer while the panel is up.
void shade(GameObject* panel) { UiBuilder::cover(panel, "Shade", kShade); }

// A round close button in the card's top right corner, showing a cross.
Button* closeButton(GameObject* card, const std::string& name) {
  Button* b = UiBuilder::button(card, name, {1.0f, 1.0f}, {110, 110}, {-20, -20}, "", kClose);
  UiBuilder::image(b->gameObject(), "Icon", {0.5f, 0.5f}, {70, 70}, {}, Color::white(), 0, "cross")->raycastTarget = false;
  return b;
}

// A curtain over everything while an ad is on its way.
GameObject* curtain(GameObject* canvas, const std::string& name) {
  GameObject* g = UiBuilder::fill(canvas, name);
  UiBuilder::cover(g, "Shade", Color(0, 0, 0, 0.75f));
  UiBuilder::image(g, "Icon", {0.5f, 0.5f}, {160, 160}, {0, 90}, Color::white(), 0, "video");
  UiBuilder::text(g, "Label", {0.5f, 0.5f}, {800, 100}, {0, -60}, "LOADING AD...", 64);
  g->SetActive(false);
  return g;
}

// An offer that slides in from above: a full-screen group and its card. The group starts hidden,
// letting the pointer through; the card waits off screen.
GameObject* offer(GameObject* canvas, const std::string& name, const std::string& bodyName, CanvasGroup*& group) {
  GameObject* panel = UiBuilder::fill(canvas, name);
  group = panel->AddComponent<CanvasGroup>();
  group->interactable = false;
  group->blocksRaycasts = false;
  shade(panel);
  Image* card = UiBuilder::image(panel, bodyName, {0.5f, 0.5f}, {860, 900}, {0, GameManager::kPanelOffY}, kCard, 60);
  card->gameObject()->SetActive(false);
  panel->SetActive(false);
  return card->gameObject();
}

}  // namespace

GameManager* HubPanels::build(GameObject* canvas) {
  if (GameManager* live = GameManager::instance.get()) return live;
  if (!canvas) canvas = UiBuilder::canvas("HubCanvas", kSortOrder);

  GameObject* hubObject = GameObject::create("GameManager");
  if (!DemoToast::instance) hubObject->AddComponent<DemoToast>();
  GameManager* gm = hubObject->AddComponent<GameManager>();
  Ref<GameManager> hub(gm);
  // Every button also clicks: the hub's sound, then its own step.
  auto wire = [hub](Button* b, void (*step)(GameManager&)) {
    b->onClick.AddListener([hub, step] {
      if (GameManager* g = hub.get()) {
        g->buttonClicked();
        step(*g);
      }
    });
  };

  // Not enough coins.
  GameObject* notEnough = UiBuilder::fill(canvas, "NotEnoughCoinsPanel");
  shade(notEnough);
  UiBuilder::image(notEnough, "Card", {0.5f, 0.5f}, {800, 560}, {}, kCard, 56);
  UiBuilder::image(notEnough, "CoinIcon", {0.5f, 0.5f}, {140, 140}, {0, 150}, Color::white(), 0, "coin");
  cardText(notEnough, "Message", {0, 0}, {700, 120}, "Not enough coins!", 64);
  wire(UiBuilder::button(notEnough, "OkButton", {0.5f, 0.5f}, {360, 130}, {0, -170}, "OK", kGo),
       [](GameManager& g) { g.closeNotEnoughPanel(); });
  notEnough->SetActive(false);
  gm->notEnoughCoins = notEnough;

  // No ad available: a small notice low on the screen that never takes the pointer.
  GameObject* notice = UiBuilder::rect(canvas, "AdNotAvailable", {0.5f, 0.25f}, {820, 150});
  CanvasGroup* noticeGroup = notice->AddComponent<CanvasGroup>();
  noticeGroup->blocksRaycasts = false;
  noticeGroup->interactable = false;
  UiBuilder::image(notice, "Back", {0.5f, 0.5f}, {820, 150}, {}, Color(0.1f, 0.12f, 0.18f, 0.9f), 40);
  UiBuilder::text(notice, "Message", {0.5f, 0.5f}, {760, 110}, {}, "No ad available right now", 52);
  notice->SetActive(false);
  gm->adNotAvailable = noticeGroup;

  // Free coins.
  CanvasGroup* freeGroup = nullptr;
  GameObject* freeBody = offer(canvas, "FreeCoinsPanel", "FreeCoinsBody", freeGroup);
  cardText(freeBody, "Title", {0, 330}, {760, 110}, "FREE COINS", 80);
  UiBuilder::image(freeBody, "CoinIcon", {0.5f, 0.5f}, {220, 220}, {0, 120}, Color::white(), 0, "coin");
  cardText(freeBody, "Amount", {0, -40}, {600, 100}, "+" + std::to_string(kFreeCoins), 72);
  wire(UiBuilder::button(freeBody, "FreeCoinsButton", {0.5f, 0.5f}, {520, 150}, {0, -230}, "Watch", kGo),
       [](GameManager& g) {
         Ref<GameManager> self(&g);
         g.ShowRewardedAd([self] {
           if (GameManager* h = self.get()) h->giveFreeCoinsReward(kFreeCoins);
         });
       });
  wire(closeButton(freeBody, "CloseFreeCoinsButton"),
       [](GameManager& g) { g.closeAdPanel(); });
  gm->adPanelParent = freeGroup;
  gm->adPanel = freeBody->transform();

  // Skip level.
  CanvasGroup* skipGroup = nullptr;
  GameObject* skipBody = offer(canvas, "SkipLevelPanel", "SkipLevelBody", skipGroup);
  cardText(skipBody, "Title", {0, 330}, {760, 110}, "SKIP LEVEL", 80);
  UiBuilder::image(skipBody, "Icon", {0.5f, 0.5f}, {220, 220}, {0, 100}, kGo, 0, "arrow");
  cardText(skipBody, "Message", {0, -60}, {760, 100}, "Watch a video to skip", 56);
  wire(UiBuilder::button(skipBody, "SkipLevelButton", {0.5f, 0.5f}, {520, 150}, {0, -230}, "Skip", kGo),
       [](GameManager& g) { g.skipAdButtonCalled(); });
  wire(closeButton(skipBody, "CloseSkipButton"),
       [](GameManager& g) { g.closeSkipLevelAdPanel(); });
  gm->skipAdPanelParent = skipGroup;
  gm->skipAdPanel = skipBody->transform();

  gm->adLoadingPanel = curtain(canvas, "AdLoadingPanel");
  gm->watchAdLoadingPanel = curtain(canvas, "WatchAdLoadingPanel");

  // Authored beside the others; nothing shows it.
  GameObject* unlock = UiBuilder::fill(canvas, "UnlockItemPanel");
  shade(unlock);
  gm->unlockItemImage = UiBuilder::image(unlock, "UnlockItemImage", {0.5f, 0.5f}, {400, 400}, {}, Color::white(), 0, "star");
  unlock->SetActive(false);
  gm->unlockItemPanel = unlock;
  return gm;
}

}  // namespace flurry
