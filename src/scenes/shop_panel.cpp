/*
 * Builds the shop: a small 3D stage far from the courses, and a canvas over it with the pickers,
 * prices, action buttons, coin store and daily reward. PlayerMenuManager holds the character on
 * preview; its onChanged runs a refresh that rewrites the labels and re-initialises the character
 * grid. Switching the shop's root on or off drives the rest through ShopStageLink, which shows or
 * hides the stage, starts the camera move and runs the same refresh. Construction goes from the
 * stage to the controls to the links between them, because later parts store pointers to earlier
 * ones, and the shop is hidden at the end.
 */
#include "scenes/shop_panel.h"

#include <string>
#include <vector>

#include "ads/max_ad_manager.h"
#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "items/character_button.h"
#include "items/character_selection.h"
#include "items/color_button.h"
#include "items/color_profile.h"
#include "items/color_selection.h"
#include "items/free_coins_ad_reward.h"
#include "items/object_button_behaviour.h"
#include "items/object_transform_touch.h"
#include "items/player_data.h"
#include "items/player_menu_manager.h"
#include "items/reward_steps.h"
#include "items/shop_coin_button_behaviour.h"
#include "items/smooth_orbit_viewchanger.h"
#include "items/ui_handler.h"
#include "items/unlock_item_watch_ad.h"
#include "platform/character_visual.h"
#include "platform/daily_rewards.h"
#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/mesh_renderer.h"
#include "platform/orbit_camera.h"
#include "platform/pointer_area.h"
#include "platform/rect_transform.h"
#include "platform/toast.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "scenes/panel_kit.h"
#include "scenes/player_factory.h"
#include "scenes/scene_parts.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {

using namespace panel_kit;

// Far enough from every course that the preview's camera sees only the stage and the sky.
const Vector3 kStageAt{600, 0, 0};

// The stage shows with the shop, and each opening brings the camera in to its view; the coin
// label follows the balance while the shop is up.
struct ShopStageLink : Component {
  Ref<GameObject> stage;
  Ref<SmoothOrbitViewchanger> view;
  Ref<OrbitCamera> camera;
  Ref<ShopCoinButtonBehaviour> coins;
  // Runs on each opening, so the labels catch up with whatever changed while the shop was closed.
  std::function<void()> refresh;
  // The race screens' counter and clock would show through the preview; the shop has its own.
  std::vector<Ref<GameObject>> hidden;
  void OnEnable() override {
    for (const char* name : {"CoinCounter", "TimerFrame"})
      if (GameObject* g = GameObject::Find(name)) {
        // Only what is found here is switched off and remembered, so OnDisable turns back on just
        // the objects this opening hid.
        g->SetActive(false);
        hidden.push_back(g);
      }
    // The view sits on a pivot under the stage, so the stage goes on first and the view change
    // starts on an active object.
    if (stage) stage->SetActive(true);
    if (view && camera) {
      // buildStage leaves the view without a camera; it is handed over here, before the change is
      // triggered. The links are tested because they are filled in only after this component has
      // been added.
      view->smoothOrbitCam = camera;
      view->TriggerViewChange();
    }
    if (refresh) refresh();
  }
  void OnDisable() override {
    for (const Ref<GameObject>& g : hidden)
      if (g) g->SetActive(true);
    // Emptied so that the next opening collects afresh; otherwise the list would grow by the same
    // objects each time.
    hidden.clear();
    if (stage) stage->SetActive(false);
  }
  Ref<Text> playText;
  void Update() override {
    // The balance is polled every frame, so coins from any source show without having to notify
    // the shop.
    if (coins) coins->setCoins();
    // The play button starts the race only where the remote switch says so (it may arrive while
    // the shop is up); otherwise it is the way back to the menu.
    const bool plays = MaxAdManager::Instance && MaxAdManager::Instance->showinteronplaybutton;
    // Without an ad manager the switch counts as off and the label reads DONE.
    if (playText) playText->text = plays ? "PLAY" : "DONE";
  }
};

// Finds the text of a button by its child's name, "Label". The result is null when there is no
// such child or it has no Text, so callers test it or keep it in a field that may be empty.
Text* labelOf(Button* b) {
  Transform* t = b->gameObject()->transform()->Find("Label");
  return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

// The turntable with one preview model per character, the shop's orbit camera and its view.
struct Stage {
  // These raw pointers serve only during the build; buildShopPanel copies them into the components
  // that go on using them.
  GameObject* root = nullptr;
  Transform* turntable = nullptr;
  Transform* models = nullptr;
  OrbitCamera* camera = nullptr;
  SmoothOrbitViewchanger* view = nullptr;
  MeshRenderer* ball = nullptr;
};

// Builds the stage with one hidden model per character and returns it switched off. What hangs
// from the turntable (its top, the models, the ball) turns with a drag; the snow, the plinth, the
// pivot and the camera hang from the root and stay put. That is why a drag turns the model and not
// the view.
Stage buildStage(int characters) {
  Stage s;
  s.root = GameObject::create("ShopStage");
  s.root->transform()->setPosition(kStageAt);
  scenes::block("Snow", s.root->transform(), {0, -0.3f, 0}, {14, 0.2f, 14}, Color::hex(0xEAF3FB), PrimitiveShape::Cylinder);
  scenes::block("Plinth", s.root->transform(), {0, -0.12f, 0}, {2.6f, 0.24f, 2.6f}, Color::hex(0x7FA8D8), PrimitiveShape::Cylinder);
  GameObject* table = GameObject::create("Turntable", s.root->transform());
  s.turntable = table->transform();
  scenes::block("Top", s.turntable, {0, 0.03f, 0}, {2.3f, 0.1f, 2.3f}, Color::hex(0xFFFFFF), PrimitiveShape::Cylinder);
  GameObject* models = GameObject::create("PreviewModels", s.turntable);
  models->transform()->localPosition = {0, 0.08f, 0};
  s.models = models->transform();
  // The racer's snowball beside the model: it takes the colour picked.
  GameObject* ball = scenes::block("PreviewBall", s.turntable, {0.75f, 0.38f, 0.35f}, {0.62f, 0.62f, 0.62f}, Color::hex(0xFDFEFF),
                                   PrimitiveShape::Sphere);
  s.ball = ball->GetComponent<MeshRenderer>();
  for (int i = 0; i < characters; ++i) {
    GameObject* m = GameObject::create("Preview" + std::to_string(i), s.models);
    auto* cv = m->AddComponent<CharacterVisual>();
    // The i-th child is dressed as character i, so the children keep the order of
    // PlayerMenuManager::data. A model added out of turn would show one character under another's
    // name and price.
    dressCharacter(cv, i);
    m->SetActive(false);
  }

  GameObject* pivot = GameObject::create("ShopPivot", s.root->transform());
  pivot->transform()->localPosition = {0, 0.8f, 0};
  s.view = pivot->AddComponent<SmoothOrbitViewchanger>();
  // Looking at the model's front (it faces +z) from a little above.
  s.view->CamRotation = {14, 180, 0};
  s.view->CamDistance = 7.5f;
  s.view->CamMovingSpeed = 1.0f;
  s.view->yLimits = {15, 40};
  // The eye sits a little low so the model stands in the upper part of the screen, over the pickers.
  s.view->yOffset = -1.0f;

  GameObject* cam = GameObject::create("ShopCamera", s.root->transform());
  s.camera = cam->AddComponent<OrbitCamera>();
  s.camera->priority = 100;
  s.camera->target = pivot->transform();
  // The camera starts away from the view's pose: 9 against 7.5 in distance, 30 against 14 in pitch
  // and 140 against 180 in yaw. The first opening therefore has a visible move to make, closer,
  // lower and round to the front.
  s.camera->distance = 9.0f;
  s.camera->rotationXAxis = 30;
  s.camera->rotationYAxis = 140;
  s.camera->fieldOfView = 40;
  s.camera->smoothing = 0;
  // Off until the shop opens. The camera is a child of the root, so it goes off too and does not
  // compete with the race's camera.
  s.root->SetActive(false);
  return s;
}

// A picker cell: the background, the picture, the price with its coin or video icon, and the
// frame of the selected item.
template <class B>
GameObject* pickerTemplate(GameObject* parent, const char* name, Ref<Image> B::*picture) {
  // The cell is the button itself, so a script presses it by the cell's name.
  Button* b = UiBuilder::button(parent, name, {0.5f, 0.5f}, {180, 200}, {}, "", Color::white());
  GameObject* g = b->gameObject();
  Image* back = g->GetComponent<Image>();
  if (back) back->cornerRadius = 22;
  Image* pic = UiBuilder::image(g, "Picture", {0.5f, 0.5f}, {110, 110}, {0, 28}, Color::white());
  // The picture and the icon let presses through to the cell, which is the button.
  pic->raycastTarget = false;
  Image* icon = UiBuilder::image(g, "PriceIcon", {0.5f, 0.5f}, {44, 44}, {-56, -62}, Color::white(), 0, "coin");
  icon->raycastTarget = false;
  Text* price = cardText(g, "Price", {18, -62}, {130, 50}, "", 36);
  price->bestFit = true;
  // The selected item's gold frame.
  GameObject* hl = UiBuilder::rect(g, "Highlighter", {0.5f, 0.5f}, {180, 200});
  // Four strips, 10 thick, lie flush with the inside of the 180 by 200 cell: the centres at 95 and
  // 85 put their outer sides at 100 and 90, the cell's half height and half width. The first pair
  // is spelled out so that the braced ones after it take its type.
  for (auto [size, at] : {std::pair{Vector2{180, 10}, Vector2{0, 95}}, {Vector2{180, 10}, Vector2{0, -95}}, {Vector2{10, 200}, Vector2{-85, 0}},
                          {Vector2{10, 200}, Vector2{85, 0}}})
    UiBuilder::image(hl, "Edge", {0.5f, 0.5f}, size, at, kGold, 4)->raycastTarget = false;
  // B must have the fields filled in below under these same names. Only the picture's field is
  // named differently in the two button types, so it comes in as a pointer to member: Avatar for
  // characters, Brush for colours.
  auto* c = g->AddComponent<B>();
  c->button = b;
  c->buttonImage = back;
  c->*picture = pic;
  c->price = price;
  c->coin_RV = icon;
  c->highlighter = hl;
  // The template itself stays off; the grid's component receives it as its buttonTemplate.
  g->SetActive(false);
  return g;
}

// An empty picker grid. Five cells of 180 with four gaps of 15 make exactly the 960 of the rect's
// width, and two rows of 200 with a gap of 18 take 418 of its 430, so ten cells fit and a third
// row would run out below. Both grids use this same place, one per tab.
GameObject* grid(GameObject* parent, const char* name) {
  GameObject* g = UiBuilder::rect(parent, name, {0.5f, 0.5f}, {960, 430}, {0, -560});
  auto* layout = g->AddComponent<LayoutGroup>();
  layout->kind = LayoutKind::Grid;
  layout->cellSize = {180, 200};
  layout->spacing = {15, 18};
  layout->columns = 5;
  return g;
}

// Builds the hidden daily reward panel and hands its root to `tabs`, which must not be null. The
// amounts are left blank here; DailyRewardsPanel gets the texts, the cards and the claim button.
void buildDailyRewards(GameObject* canvas, UIHandler* tabs) {
  Panel p = panel(canvas, "DailyRewardPanel", "DAILY REWARD", kOrange, {900, 980});
  GameObject* c = p.card;
  auto* daily = p.root->AddComponent<DailyRewardsPanel>();
  for (int i = 0; i < DailyRewards::kDays; ++i) {
    // Four cards stand in the first row and the rest in the second, 190 apart. Days 1 to 4 (i from
    // 0 to 3) run from x -285 to 285; i = 4, 5 and 6 give -190, 0 and 190, so three cards are
    // centred under the four.
    const int row = i < 4 ? 0 : 1;
    const float x = row == 0 ? -285.0f + 190.0f * float(i) : -190.0f + 190.0f * float(i - 4);
    const float y = row == 0 ? 230.0f : 10.0f;
    Image* card = UiBuilder::image(c, "Day" + std::to_string(i + 1), {0.5f, 0.5f}, {170, 200}, {x, y}, Color::hex(0xDCE6F5), 22);
    cardText(card->gameObject(), "DayName", {0, 66}, {160, 50}, "DAY " + std::to_string(i + 1), 34, kSoftInk);
    UiBuilder::image(card->gameObject(), "Coin", {0.5f, 0.5f}, {64, 64}, {0, 8}, Color::white(), 0, "coin");
    Text* amount = cardText(card->gameObject(), "Amount", {0, -60}, {160, 50}, "", 38);
    daily->dayTexts[size_t(i)] = amount;
    daily->dayCards[size_t(i)] = card;
  }
  Button* claim = iconButton(c, "ClaimDailyButton", {600, 150}, {0, -190}, "CLAIM", "coin", kGo, [d = Ref<DailyRewardsPanel>(daily)] {
    if (d) d->claimToday();
  });
  daily->claimButton = claim;
  daily->claimText = labelOf(claim);
  // The payout for a claimed day. The coins go into the stored balance before the counters are
  // refreshed, or the counters would still show the old sum. It captures nothing, so it depends on
  // no object of this panel.
  daily->onClaim = [](int coins) {
    MyPlayerPrefs::addCoins(coins);
    reward_steps::refreshCoins();
    Toast::show("+" + std::to_string(coins) + " coins!");
  };
  UiBuilder::button(c, "CloseDailyButton", {0.5f, 0.5f}, {360, 110}, {0, -350}, "CLOSE", kGrey, [root = Ref<GameObject>(p.root)] {
    clickSound();
    if (root) root->SetActive(false);
  });
  p.root->SetActive(false);
  tabs->dailyRewardPanel = p.root;
}

// Builds the hidden coin store, whose single offer is coins for a video, and hands its root to
// `tabs`. Its CLOSE goes through UIHandler, while the daily panel's switches its own root off.
void buildStore(GameObject* canvas, UIHandler* tabs) {
  Panel p = panel(canvas, "StorePanel", "COIN STORE", kGold, {860, 760});
  GameObject* c = p.card;
  mood(c, "stars", {0, 150}, 200, Color::hex(0xFFF1C7));
  auto* free = p.root->AddComponent<FreeCoinsAdReward>();
  // The amount is also written out in the offer's text and on the button below, so the three must
  // change together.
  free->coinsToGive = 200;
  cardText(c, "Offer", {0, -10}, {760, 70}, "Watch a video for 200 coins", 46, kSoftInk);
  iconButton(c, "StoreFreeCoinsButton", {560, 140}, {0, -130}, "+200", "video", kPurple, [f = Ref<FreeCoinsAdReward>(free)] {
    if (f) f->adButtonClicked();
  });
  Ref<UIHandler> t(tabs);
  UiBuilder::button(c, "CloseStoreButton", {0.5f, 0.5f}, {360, 110}, {0, -280}, "CLOSE", kGrey, [t] {
    if (t) t->closeStore();
  });
  p.root->SetActive(false);
  tabs->storePanel = p.root;
}

// Says how character i is had. Ownership comes first, so a price never shows for a character
// already owned; then a count of zero or less drops the videos and a price of zero or less drops
// the coins. With price 500, 3 videos needed and 1 watched it gives "500 coins or 1/3 videos";
// with no videos needed, "500 coins". An index without data gives an empty string.
std::string priceLine(int i) {
  const PlayerData* d = PlayerMenuManager::data(i);
  if (!d) return "";
  if (MyPlayerPrefs::getOwnPlayer(i) == 1) return MyPlayerPrefs::getSelectedPlayer() == i ? "YOUR RACER" : "OWNED";
  const std::string videos = std::to_string(MyPlayerPrefs::getTireAd(i)) + "/" + std::to_string(d->watchAdUnlock) + " videos";
  if (d->watchAdUnlock <= 0) return std::to_string(d->playerPrice) + " coins";
  if (d->playerPrice <= 0) return videos;
  return std::to_string(d->playerPrice) + " coins or " + videos;
}

}  // namespace

// Builds everything once and leaves it hidden; setting gm->shopPanel active later is what opens
// the shop. `gm` must not be null: it is given the panel and both selections here.
void buildShopPanel(GameObject*, GamePlayManager* gm) {
  // Over the race screens (their counter and clock would show through), under the offers and
  // the hub's panels.
  GameObject* canvas = UiBuilder::canvas("ShopCanvas", 25);
  // Characters are counted by asking for data until null comes back, so their indices must run
  // from 0 without a gap; one in the middle would cut off all those after it.
  const int characters = [] {
    int n = 0;
    while (PlayerMenuManager::data(n)) ++n;
    return n;
  }();
  Stage stage = buildStage(characters);

  GameObject* shop = UiBuilder::fill(canvas, "ShopPanel");
  gm->shopPanel = shop;
  // The lower half is a card for the pickers; the upper half shows the stage through the UI.
  UiBuilder::image(shop, "PickerCard", {0.5f, 0.0f}, {1080 * 4, 1010}, {0, 505}, Color::hex(0xF4F8FF, 0.97f), 0);
  // Far wider than the 1080 of the layout, so the bar still spans wide screens. Centred 90 below
  // the top and 180 tall, it starts exactly at the top edge.
  UiBuilder::image(shop, "TopBar", {0.5f, 1.0f}, {1080 * 4, 180}, {0, -90}, kNight, 0);

  // The drag pad over the preview: held, it turns the turntable; the wheel zooms.
  Image* padImage = UiBuilder::image(shop, "PreviewPad", {0.5f, 0.5f}, {1080 * 3, 720}, {0, 420}, Color(0, 0, 0, 0));
  // The pad's image is fully transparent and, unlike the decorations, keeps its raycast target: it
  // is there to catch the pointer.
  auto* pad = padImage->gameObject()->AddComponent<PointerArea>();
  auto* touch = padImage->gameObject()->AddComponent<ObjectTransformTouch>();
  touch->target = stage.turntable;
  touch->pad = pad;
  touch->zoomCamera = stage.camera;
  touch->xSpeed = 5;
  touch->ySpeed = 3;
  touch->yMinLimit = -10;
  touch->yMaxLimit = 20;
  // The turntable turns as far as a player likes, either way.
  touch->xMinLimit = touch->xMaxLimit = 0;
  touch->enableZooming = true;
  // Zooming starts from the distance where the view change ends, 7.5, which lies within the limits
  // of 6.8 and 11; another start could make the first turn of the wheel jump.
  touch->distance = stage.view->CamDistance;
  // Closer than this the eye's fixed drop (the view's yOffset) would take the head out of the picture.
  touch->distanceMin = 6.8f;
  touch->distanceMax = 11;
  touch->zoomSpeed = 0.5f;

  // The manager gets a root object of its own, outside the shop, so hiding the shop does not
  // switch it off.
  auto* menu = GameObject::create("PlayerMenuManager")->AddComponent<PlayerMenuManager>();
  menu->playerParent = stage.models;
  menu->smoothOrbitViewchanger = stage.view;
  menu->smoothOrbitCam = stage.camera;

  // The shop's own per-character buttons (kept hidden: they hold the shop's state).
  GameObject* shopItems = UiBuilder::rect(shop, "ShopItems", {0.5f, 0.5f}, {10, 10});
  GameObject* itemTemplate = UiBuilder::rect(shopItems, "ShopItemTemplate", {0.5f, 0.5f}, {10, 10});
  auto* ob = itemTemplate->AddComponent<ObjectButtonBehaviour>();
  ob->thisButton = UiBuilder::button(itemTemplate, "Face", {0.5f, 0.5f}, {10, 10}, {}, "", Color::white());
  ob->objectImage = UiBuilder::image(itemTemplate, "Icon", {0.5f, 0.5f}, {10, 10}, {}, Color::white());
  ob->priceText = UiBuilder::text(itemTemplate, "Price", {0.5f, 0.5f}, {10, 10}, {}, "");
  // Each state gets an empty rect, since these hidden buttons have nothing to draw. The loop pairs
  // the field with the object's name, so a new state needs only one more pair.
  for (auto [field, name] : {std::pair{&ObjectButtonBehaviour::selectImage, "Select"}, {&ObjectButtonBehaviour::selectedImage, "Selected"},
                             {&ObjectButtonBehaviour::tempSelectedImage, "TempSelected"}, {&ObjectButtonBehaviour::lockedImage, "Locked"},
                             {&ObjectButtonBehaviour::lockedSelectedImage, "LockedSelected"}, {&ObjectButtonBehaviour::buySelectedImage, "BuySelected"},
                             {&ObjectButtonBehaviour::buyImage, "Buy"}})
    ob->*field = UiBuilder::rect(itemTemplate, name, {0.5f, 0.5f}, {10, 10});
  itemTemplate->SetActive(false);
  menu->buttonTemplate = itemTemplate;
  menu->playerScroll = shopItems->transform();

  // Top bar: back, the coins (opens the store), the daily reward.
  Ref<GamePlayManager> owner(gm);
  // iconButton takes no anchor and sits at the centre of its parent, so a slot of the same size,
  // anchored to the corner, carries it there. The daily reward button uses the same arrangement on
  // the right.
  iconButton(UiBuilder::rect(shop, "BackSlot", {0.0f, 1.0f}, {130, 130}, {100, -90}), "CloseShopButton", {130, 130}, {}, "", "cross",
             kRed, [owner] {
               if (owner) owner->closeShop();
             });
  GameObject* pill = UiBuilder::rect(shop, "CoinPill", {0.5f, 1.0f}, {360, 110}, {0, -90});
  // The press is connected further down, once the UIHandler that opens the store exists; the daily
  // reward button waits for it too.
  Button* store = UiBuilder::button(pill, "StoreButton", {0.5f, 0.5f}, {360, 110}, {}, "", Color::hex(0x1B2540), {});
  UiBuilder::image(pill, "Coin", {0.5f, 0.5f}, {84, 84}, {-120, 0}, Color::white(), 0, "coin")->raycastTarget = false;
  Text* coinText = UiBuilder::text(pill, "ShopCoinText", {0.5f, 0.5f}, {210, 90}, {40, 2}, "0", 58);
  coinText->bestFit = true;
  auto* coins = pill->AddComponent<ShopCoinButtonBehaviour>();
  coins->coinText = coinText;
  Button* dailyButton =
      iconButton(UiBuilder::rect(shop, "DailySlot", {1.0f, 1.0f}, {130, 130}, {-100, -90}), "DailyRewardButton", {130, 130}, {}, "", "star",
                 kOrange, {});

  // What is on preview: its name and how it is had.
  Text* name = UiBuilder::text(shop, "PreviewName", {0.5f, 0.5f}, {800, 90}, {0, 20}, "", 70);
  Text* price = cardText(shop, "PreviewPrice", {0, -50}, {900, 60}, "", 44, kSoftInk);

  // The action row.
  Button* select = iconButton(shop, "SelectButton", {420, 120}, {-225, -150}, "SELECT", "check", kGo, {});
  // BUY lies exactly over SELECT, so the two are alternatives and at most one should be on at a
  // time. PlayerMenuManager is given both.
  Button* buy = iconButton(shop, "BuyButton", {420, 120}, {-225, -150}, "BUY", "coin", kGold, {});
  auto* unlockVideo = shop->AddComponent<UnlockItemWatchAd>();
  auto* freeCoins = shop->AddComponent<FreeCoinsAdReward>();
  freeCoins->coinsToGive = 200;
  Button* watch = iconButton(shop, "WatchToUnlockButton", {420, 120}, {225, -150}, "FREE COINS", "video", kPurple,
                             [menuRef = Ref<PlayerMenuManager>(menu), v = Ref<UnlockItemWatchAd>(unlockVideo),
                              f = Ref<FreeCoinsAdReward>(freeCoins)] {
                               // One button does two jobs. If the character on preview can be had
                               // by videos, the press counts towards unlocking it; otherwise it
                               // earns coins. The refresh below picks the label with the same
                               // test, and the two must stay in step or the button would promise
                               // one thing and do the other.
                               if (menuRef && menuRef->previewTakesVideos()) {
                                 if (v) v->adButtonClicked();
                               } else if (f) {
                                 f->adButtonClicked();
                               }
                             });
  menu->selectButton = select;
  menu->buyButton = buy;
  menu->adButtonFreeCoins = watch;

  // The tabs and the two grids.
  auto* tabs = shop->AddComponent<UIHandler>();
  Ref<UIHandler> tabsRef(tabs);
  Button* skinsTab = UiBuilder::button(shop, "SkinsTab", {0.5f, 0.5f}, {380, 100}, {-200, -275}, "SKINS", Color::white(), [tabsRef] {
    if (tabsRef) tabsRef->skins();
  });
  Button* colorsTab = UiBuilder::button(shop, "ColorsTab", {0.5f, 0.5f}, {380, 100}, {200, -275}, "COLOURS", Color::white(), [tabsRef] {
    if (tabsRef) tabsRef->colors();
  });
  tabs->skinImage = skinsTab->gameObject()->GetComponent<Image>();
  tabs->colorsImage = colorsTab->gameObject()->GetComponent<Image>();

  GameObject* skinsGrid = grid(shop, "SkinsGrid");
  auto* characterGrid = skinsGrid->AddComponent<_CharacterSelection>();
  // The template hangs from the shop and not from the grid, so it is not among the children the
  // grid lays out.
  characterGrid->buttonTemplate = pickerTemplate<CharacterButton>(shop, "CharacterButtonTemplate", &CharacterButton::Avatar);
  characterGrid->buttonsContainer = skinsGrid->transform();
  GameObject* colorsGrid = grid(shop, "ColorsGrid");
  auto* colorGrid = colorsGrid->AddComponent<ColorSelection>();
  colorGrid->buttonTemplate = pickerTemplate<ColorButton>(shop, "ColorButtonTemplate", &ColorButton::Brush);
  colorGrid->buttonsContainer = colorsGrid->transform();
  colorGrid->previewBall = stage.ball;
  tabs->skinPanel = skinsGrid;
  tabs->colorsPanel = colorsGrid;
  menu->characterSelection = characterGrid;
  // The game play manager and the menu share this one selection, so both work on the same cells.
  gm->characterSelection = characterGrid;
  gm->colorSelection = colorGrid;

  // Like SELECT and BUY, this button gets no callback here; it is handed to PlayerMenuManager, and
  // its label to ShopStageLink.
  Button* play = iconButton(shop, "ShopPlayButton", {460, 130}, {0, -875}, "PLAY", "play", kGo, {});
  menu->playButton = play;
  Text* playText = labelOf(play);

  // Both panels join the canvas after the shop, as its siblings, so they draw over it.
  buildStore(canvas, tabs);
  buildDailyRewards(canvas, tabs);
  store->onClick.AddListener([tabsRef] {
    if (tabsRef) tabsRef->openStore();
  });
  dailyButton->onClick.AddListener([tabsRef] {
    if (tabsRef) tabsRef->dailyRewards();
  });

  // Labels that follow the preview, the ownership and the videos counted.
  Text* buyText = labelOf(buy);
  Text* watchText = labelOf(watch);
  // "UNLOCK 1/3" shrinks to one line rather than wrapping.
  if (watchText) watchText->wrap = false;
  if (buyText) buyText->wrap = false;
  // Brings the labels into line with the character on preview. The lambda keeps Refs, not raw
  // pointers, because it is stored in components and may run after some of these objects are gone.
  auto refresh = [menuRef = Ref<PlayerMenuManager>(menu), name = Ref<Text>(name), price = Ref<Text>(price), buyText = Ref<Text>(buyText),
                  watchText = Ref<Text>(watchText), characterGrid = Ref<_CharacterSelection>(characterGrid)] {
    PlayerMenuManager* m = menuRef.get();
    if (!m) return;
    // Here previousPlayer is the index of the character on preview: the name, price and video
    // count shown are all read with it.
    const int i = m->previousPlayer;
    const PlayerData* d = PlayerMenuManager::data(i);
    if (!d) return;
    if (name) name->text = d->name;
    if (price) price->text = priceLine(i);
    if (buyText) buyText->text = "BUY " + std::to_string(d->playerPrice);
    if (watchText)
      watchText->text = m->previewTakesVideos()
                            ? "UNLOCK " + std::to_string(MyPlayerPrefs::getTireAd(i)) + "/" + std::to_string(d->watchAdUnlock)
                            : "FREE COINS";
    // Alone, the video button takes the middle of its row.
    if (Button* w = m->adButtonFreeCoins.get()) {
      // Two buttons of 420 centred at -225 and 225 leave a gap of 30 between them; alone, the
      // video button moves to 0. The test reads each button's own switch, so it must run after the
      // manager has set them, and it does not depend on the shop being visible.
      const bool pair = (m->buyButton && m->buyButton->gameObject()->activeSelf()) ||
                        (m->selectButton && m->selectButton->gameObject()->activeSelf());
      if (RectTransform* r = RectTransform::of(w->gameObject())) r->setAnchoredPosition({pair ? 225.0f : 0.0f, -150});
    }
    // Re-initialises the cells as well, so that a purchase or a new choice reaches the grid and
    // not just the labels.
    if (characterGrid) characterGrid->Initialize();
  };
  // The same closure is copied into onChanged and into the stage link: one covers changes while
  // the shop is up, the other each opening.
  menu->onChanged = refresh;

  auto* link = shop->AddComponent<ShopStageLink>();
  link->stage = stage.root;
  link->view = stage.view;
  link->camera = stage.camera;
  link->coins = coins;
  link->refresh = refresh;
  link->playText = playText;
  // Hidden only after the links are filled, so the next opening finds the stage, the camera and
  // the refresh in place.
  shop->SetActive(false);
}

}  // namespace flurry
