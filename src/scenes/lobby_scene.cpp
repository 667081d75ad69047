/*
 * Builds the walkable lobby in code: the floor, a row of stalls to pay for, two customer counters,
 * loose money, a briefcase and the screens. buildLobby() runs the helpers between
 * beginDeferAwake() and endDeferAwake(), since components are added first and have their fields
 * filled in afterwards. ShopManager is the hub: it is created first, then the player's money
 * stack, the shop, the money spawner and the panels are hung on it. The note templates sit under a
 * switched-off root and are handed to the components that use them. Button handlers reach their
 * target through a Ref that they check at each press.
 */
#include "scenes/lobby_scene.h"

#include <string>
#include <vector>

#include "audio/audio_setup.h"
#include "items/player_profile.h"
#include "lobby/brief_case_handler.h"
#include "lobby/camera_follow_script.h"
#include "lobby/cash_in_check.h"
#include "lobby/character_selection.h"
#include "lobby/customer_walk.h"
#include "lobby/directional_arrow.h"
#include "lobby/drop_money_script.h"
#include "lobby/earning_handler.h"
#include "lobby/money_stack_handler.h"
#include "lobby/money_to_spawn.h"
#include "lobby/move_coins.h"
#include "lobby/npc_ui_handler.h"
#include "lobby/player_shop_handler.h"
#include "lobby/reward_panel_script.h"
#include "lobby/shop_manager.h"
#include "platform/animator.h"
#include "platform/billboard.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/character_visual.h"
#include "platform/image.h"
#include "platform/joystick.h"
#include "platform/mesh_renderer.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/render_world.h"
#include "platform/slider.h"
#include "platform/text.h"
#include "platform/ui_builder.h"
#include "platform/walker.h"
#include "scenes/emoji_faces.h"
#include "scenes/panel_kit.h"
#include "scenes/scene_parts.h"

namespace flurry::scenes {

namespace {

using namespace panel_kit;

// The floor: x -13..13, z -13..21, its top at y 0. The player starts near the camera's end,
// the money lies just ahead of it, the shop's row stands at the far end, a counter on each side.
constexpr float kHalfWidth = 13.0f, kNear = -10.0f, kFar = 18.0f;
constexpr Vector3 kPlayerStart{0, 0, -5};
constexpr float kShopZ = 11.0f;
constexpr float kDropPointX[] = {-8, -4, 0, 4, 8};

const Color kFloor = Color::hex(0xF3E6D0);
const Color kTile = Color::hex(0xE8D6B8);
const Color kWall = Color::hex(0x9FB6D6);
const Color kNote = Color::hex(0x58B85C);
const Color kNoteDark = Color::hex(0x2F7D3A);
const Color kStandColors[] = {Color::hex(0xFF8A65), Color::hex(0x4FC3F7), Color::hex(0xBA68C8), Color::hex(0xFFD54F),
                              Color::hex(0x81C784)};
const char* const kStandNames[] = {"ICE CREAM", "FRUIT", "TOYS", "BAKERY", "FLOWERS"};

// Pieces made with block() pass {1, 1, 1} as the size, while the stand, a plain node, passes its
// real measurements. The object is returned so that a caller can go on to adjust the collider, as
// buildStand() does.
GameObject* solid(GameObject* g, Vector3 size, bool walkable = false) {
  auto* c = g->AddComponent<BoxCollider>();
  c->size = size;
  c->walkable = walkable;
  c->isStatic = true;
  return g;
}

void buildFloor() {
  GameObject* floor = block("Floor", nullptr, {0, -0.5f, (kNear + kFar) * 0.5f}, {2 * kHalfWidth, 1, kFar - kNear}, kFloor);
  solid(floor, {1, 1, 1}, true);
  // A chequer of paler tiles so walking reads on screen.
  for (int i = -6; i <= 6; ++i)
    for (int k = 0; k < 14; ++k)
      if ((i + k) % 2 == 0)
        block("Tile", nullptr, {float(i) * 2.0f, 0.005f, kNear + 1.0f + float(k) * 2.0f}, {2, 0.01f, 2}, kTile);
  auto wall = [](const char* name, Vector3 at, Vector3 size) { solid(block(name, nullptr, at, size, kWall), {1, 1, 1}); };
  // Half the wall's thickness, 0.25, is added to the edge, so the inner face lies at x -13,
  // exactly where the floor ends.
  wall("WallLeft", {-kHalfWidth - 0.25f, 0.6f, (kNear + kFar) * 0.5f}, {0.5f, 1.2f, kFar - kNear});
  wall("WallRight", {kHalfWidth + 0.25f, 0.6f, (kNear + kFar) * 0.5f}, {0.5f, 1.2f, kFar - kNear});
  wall("WallFar", {0, 0.6f, kFar + 0.25f}, {2 * kHalfWidth + 1, 1.2f, 0.5f});
  wall("WallNear", {0, 0.6f, kNear - 0.25f}, {2 * kHalfWidth + 1, 1.2f, 0.5f});
}

// A bank note: a flat green block with a darker band; its trigger is generous so walking past
// picks it up.
GameObject* notePiece(const std::string& name, Transform* parent, const char* tag) {
  GameObject* g = node(name, parent);
  g->tag = tag;
  block("Note", g->transform(), {0, 0.035f, 0}, {0.5f, 0.065f, 0.3f}, kNote);
  // The band's top ends at y 0.075, over the note's 0.0675, so it stands proud instead of sharing
  // a plane with the green face.
  block("Band", g->transform(), {0, 0.04f, 0}, {0.16f, 0.07f, 0.31f}, kNoteDark);
  auto* c = g->AddComponent<BoxCollider>();
  c->isTrigger = true;
  c->size = {0.9f, 1.6f, 0.9f};
  c->center = {0, 0.8f, 0};
  return g;
}

// Plain pointers into one hierarchy under root; the struct can go once buildLobby() has handed
// them on.
struct Templates {
  GameObject* root = nullptr;
  GameObject* money = nullptr;
  GameObject* customerMoney = nullptr;
  GameObject* cashIn = nullptr;
  GameObject* cashOut = nullptr;
};

Templates buildTemplates() {
  Templates t;
  t.root = GameObject::create("LobbyTemplates");
  t.money = notePiece("MoneyPiece", t.root->transform(), MoneyStackHandler::kMoneyTag);
  // Left by customers at a counter at twice its size; the trigger reaches over the counter's edge.
  t.customerMoney = notePiece("CustomerMoney", t.root->transform(), MoneyStackHandler::kConsumableTag);
  // The centre goes back to the note's own position, because this note lies on a counter and not
  // on the ground. At the doubled size the box is 1.6 wide, so from a spot at x 9.25 it reaches in
  // to 8.45, past the counter's edge at 9.0.
  if (auto* c = t.customerMoney->GetComponent<BoxCollider>()) c->size = {0.8f, 0.9f, 0.8f}, c->center = {0, 0, 0};
  // A burst of notes rising above the player at a pick-up.
  t.cashIn = node("CashIn", t.root->transform());
  auto* burst = t.cashIn->AddComponent<CashInCheck>();
  for (int i = 0; i < 4; ++i) {
    GameObject* n = block("Cash" + std::to_string(i), t.cashIn->transform(), {float(i % 2) * 0.4f - 0.2f, float(i) * 0.25f, 0},
                          {0.35f, 0.04f, 0.2f}, kNote);
    n->SetActive(false);
    burst->cash.push_back(n);
  }
  // A note flying up off the player at a payment.
  t.cashOut = block("CashOut", t.root->transform(), {}, {0.45f, 0.05f, 0.27f}, kNote);
  auto* fly = t.cashOut->AddComponent<MoveCoins>();
  // The goal is a sibling of the note, not its child, so it does not move along with the note that
  // flies to it.
  fly->target = node("CashOutGoal", t.root->transform(), {0, 3.2f, 0.8f})->transform();
  t.root->SetActive(false);
  return t;
}

// A world-space card over a drop point: coins still to pay (with its coin) and the bar of what is
// paid. Paid off, the number goes and the bar stays, filled green, for the rest of the visit.
void buildLabel(GameObject* dropPoint, DropMoneyScript* d, int price) {
  // The z offset is that of the pay zone in buildShop(), so the card floats over the spot where
  // the player pays; the two must move together.
  GameObject* tag = node("Label", dropPoint->transform(), {0, 2.4f, -2.7f});
  auto* canvas = tag->AddComponent<Canvas>();
  canvas->worldSpace = true;
  canvas->worldSize = {320, 190};
  canvas->worldScale = 0.009f;
  Text* t = UiBuilder::text(tag, "Price", {0.5f, 0.5f}, {200, 80}, {30, 30}, std::to_string(price), 66);
  t->outlineWidth = 5;
  // The coin is a child of the number, so hiding the number's object takes the coin away too,
  // while the bar is a sibling and stays.
  UiBuilder::image(t->gameObject(), "Coin", {0.5f, 0.5f}, {68, 68}, {-125, 0}, Color::white(), 0, "coin");
  Slider* s = UiBuilder::slider(tag, "Bar", {0.5f, 0.5f}, {260, 40}, {0, -45}, Color::hex(0x1B2540, 0.9f), kGold);
  d->moneyText = t;
  d->moneyDropSlider = s;
}

// A stall in its colours with its name over the awning.
GameObject* buildStand(Transform* parent, int i) {
  const Color c = kStandColors[i % 5];
  GameObject* stand = node("Stand", parent);
  block("Counter", stand->transform(), {0, 0.55f, 0}, {3.0f, 1.1f, 1.6f}, Color::hex(0xFFF8EE));
  block("Front", stand->transform(), {0, 0.55f, -0.81f}, {3.0f, 0.9f, 0.02f}, c);
  for (float x : {-1.4f, 1.4f}) block("Post", stand->transform(), {x, 1.6f, 0.6f}, {0.14f, 2.2f, 0.14f}, Color::hex(0x8D6E63));
  block("Awning", stand->transform(), {0, 2.75f, 0.1f}, {3.4f, 0.22f, 2.2f}, c);
  for (int k = 0; k < 4; ++k)
    block("Goods", stand->transform(), {-1.05f + 0.7f * float(k), 1.25f, 0.2f}, {0.4f, 0.3f, 0.4f}, Color::Lerp(Color::white(), c, 0.6f),
          k % 2 ? PrimitiveShape::Sphere : PrimitiveShape::Box);
  auto* sign = stand->AddComponent<Billboard>();
  sign->text = kStandNames[i % 5];
  sign->offset = {0, 3.3f, 0};
  sign->size = 0.42f;
  solid(stand, {3.0f, 2.9f, 1.6f})->GetComponent<BoxCollider>()->center = {0, 1.45f, 0};
  return stand;
}

GameObject* buildWalker(const std::string& name, Transform* parent, Vector3 at, Color body, std::vector<Vector3> loop) {
  GameObject* g = GameObject::create(name, parent);
  g->transform()->setPosition(at);
  auto* cv = g->AddComponent<CharacterVisual>();
  cv->bodyColor = body;
  cv->showBag = false;
  cv->height = 0.85f;
  auto* agent = g->AddComponent<NavMeshAgent>();
  agent->speed = 1.6f;
  auto* walk = g->AddComponent<CustomerWalk>();
  walk->loop = std::move(loop);
  // No stop in the loop has index -1, so a stroller has no counter to halt at; the customers in
  // buildCounter() use 1 for theirs.
  walk->counterStop = -1;
  walk->agent = agent;
  walk->visual = cv;
  return g;
}

PlayerShopHandler* buildShop(GameObject* shopObj, const Templates&) {
  auto* handler = shopObj->AddComponent<PlayerShopHandler>();
  // The index ties position, price, colour and name together. kDropPointX and kLobbyPrices are
  // read without wrapping, so a sixth point needs an entry in both, whereas the stand's colours
  // and names wrap round.
  for (int i = 0; i < 5; ++i) {
    const float x = kDropPointX[i];
    GameObject* dp = GameObject::create("DropPoint" + std::to_string(i), shopObj->transform());
    // This is local to the shop object, while the walkers below get world coordinates. The two
    // agree only because buildLobby() leaves Shop0 at the origin.
    dp->transform()->localPosition = {x, 0, kShopZ};
    // The zone's notices reach the drop point through its body.
    dp->AddComponent<Rigidbody>()->isKinematic = true;
    // The zone lies in front of the stall, centred at z 11 - 2.7 = 8.3. It ends at 9.5 and the
    // counter starts at 10.2, so the player can stand in it without touching the stall's solid
    // box.
    GameObject* zone = node("PayZone", dp->transform(), {0, 0, -2.7f});
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {2.4f, 2.0f, 2.4f};
    box->center = {0, 1.0f, 0};
    // Only the box is disabled, not the zone object, so entering the zone gives no notice until
    // something enables the collider.
    box->setEnabled(false);
    block("ZoneMarker", zone->transform(), {0, 0.03f, 0}, {2.3f, 0.04f, 2.3f}, Color::hex(0xFFC234), PrimitiveShape::Box, 0.5f);
    GameObject* stand = buildStand(dp->transform(), i);
    auto* d = dp->AddComponent<DropMoneyScript>();
    d->currentDropMoneyIndex = i;
    d->requiredCashPerStack = kLobbyPrices[i];
    d->FillObj = zone;
    d->rewardObj = stand;
    buildLabel(dp, d, kLobbyPrices[i]);
    for (int k = 0; k < 2; ++k) {
      // An offset of 1.85 clears the stall's half width of 1.5. Neighbouring stalls are 4 apart,
      // so the right walker of the one at x 0 keeps to 1.85 and the left walker of the next to
      // 2.15.
      const float side = k == 0 ? -1.0f : 1.0f;
      // Beside the stand, strolling up and down its side.
      const Vector3 a{x + side * 1.85f, 0, kShopZ - 0.6f}, b{x + side * 1.85f, 0, kShopZ + 1.6f};
      // The walker already stands at a, so the loop names b first. The colour index is two or
      // three past the stall's own, modulo five, so a walker never wears its stall's colour.
      d->Patrols.push_back(buildWalker("Walker" + std::to_string(k), dp->transform(), a, kStandColors[(i + k + 2) % 5], {b, a}));
    }
    dp->SetActive(false);
    handler->shops.push_back(dp);
  }
  return handler;
}

// A counter on one side of the floor (`side` -1 left, 1 right) and its two customers.
void buildCounter(float side, const Templates& t) {
  const float x = side * 9.6f;
  GameObject* counter = block("Counter", nullptr, {x, 0.55f, 1.5f}, {1.2f, 1.1f, 4.2f}, Color::hex(0xB08968));
  solid(counter, {1, 1, 1});
  counter->AddComponent<NavMeshObstacle>();
  block("CounterTop", counter->transform(), {0, 0.52f, 0}, {1.15f, 0.05f, 1.02f}, Color::hex(0xD7CCC8));
  // Customers stop on the wall side of the counter; its handler sits on the trigger where they stand.
  GameObject* serve = node("ServeZone", nullptr, {x + side * 1.9f, 0, 1.5f});
  auto* zone = serve->AddComponent<BoxCollider>();
  zone->isTrigger = true;
  zone->size = {1.0f, 2.0f, 1.6f};
  zone->center = {0, 1.0f, 0};
  auto* earn = serve->AddComponent<EarningHandler>();
  earn->moneyPrefab = t.customerMoney;
  for (int k = 0; k < 3; ++k) {
    GameObject* spot = GameObject::create("MoneySpot" + std::to_string(k));
    // The spots are shifted 0.35 from the counter's middle towards the open floor, to x 9.25 on
    // the right, so the money lies on the player's side. They run along the counter at z 0.4, 1.5
    // and 2.6.
    spot->transform()->setPosition({x - side * 0.35f, 1.12f, 0.4f + 1.1f * float(k)});
    earn->spawnPositions.push_back(spot->transform());
  }

  const float lane = x + side * 1.9f, inner = side * 6.0f;
  // One lap round the counter: up the wall lane at x 11.5 (on the right side), across at z 6 and
  // back down the inner lane at x 6. Index 1 is the centre of the serve zone, and counterStop,
  // startAt and the starting positions all rely on this order, so reordering the stops means
  // changing them too.
  const std::vector<Vector3> loop = {{lane, 0, -7}, {lane, 0, 1.5f}, {lane, 0, 6}, {inner, 0, 6}, {inner, 0, -7}};
  for (int n = 0; n < 2; ++n) {
    GameObject* c = GameObject::create(side < 0 ? "CustomerL" + std::to_string(n) : "CustomerR" + std::to_string(n));
    c->tag = EarningHandler::kCustomerTag;
    c->transform()->setPosition(n == 0 ? loop[0] : loop[3]);
    auto* cv = c->AddComponent<CharacterVisual>();
    cv->bodyColor = kStandColors[(n * 2 + (side < 0 ? 1 : 3)) % 5];
    cv->hatColor = Color::hex(0x5D4037);
    cv->showBag = false;
    auto* body = c->AddComponent<CapsuleCollider>();
    // A trigger on a kinematic body lets the serve zone notice the customer, while the agent alone
    // moves it and it pushes nobody.
    body->isTrigger = true;
    body->radius = 0.35f;
    body->height = 1.7f;
    body->center = {0, 0.85f, 0};
    c->AddComponent<Rigidbody>()->isKinematic = true;
    auto* agent = c->AddComponent<NavMeshAgent>();
    agent->speed = 2.2f;
    auto* bubbles = c->AddComponent<NPCUiHandler>();
    GameObject* tag = node("Bubbles", c->transform(), {0, 2.3f, 0});
    auto* canvas = tag->AddComponent<Canvas>();
    canvas->worldSpace = true;
    canvas->worldSize = {160, 160};
    canvas->worldScale = 0.007f;
    Image* demand = UiBuilder::image(tag, "Demand", {0.5f, 0.5f}, {150, 150}, {}, Color::white(), 0, "circle");
    UiBuilder::image(demand->gameObject(), "Want", {0.5f, 0.5f}, {100, 100}, {}, Color::white(), 0, "coin");
    Image* happy = UiBuilder::image(tag, "Happy", {0.5f, 0.5f}, {140, 140}, {}, Color::white());
    happy->sprite = EmojiFaces::get("happy");
    demand->gameObject()->SetActive(false);
    happy->gameObject()->SetActive(false);
    bubbles->demandImage = demand->gameObject();
    bubbles->happyImage = happy->gameObject();
    auto* walk = c->AddComponent<CustomerWalk>();
    walk->loop = loop;
    walk->counterStop = 1;
    walk->agent = agent;
    walk->bubbles = bubbles;
    walk->visual = cv;
    // The second customer stands at stop 3 and starts with stop 4, on the inner lane, while the
    // first begins at stop 0. Together with the different delays this spreads the pair along the
    // lap.
    walk->startAt = n == 0 ? 0 : 4;
    walk->startDelay = float(n) * 3.0f;
  }
}

GameObject* buildArrow(Transform* parent) {
  GameObject* arrow = node("Arrow", parent, {0, 0.06f, 0});
  arrow->AddComponent<DirectionalArrow>();
  const Color c = Color::hex(0xFFC234);
  block("Shaft", arrow->transform(), {0, 0, 1.55f}, {0.32f, 0.05f, 1.0f}, c, PrimitiveShape::Box, 0.4f);
  for (float side : {-1.0f, 1.0f}) {
    GameObject* head = block(side < 0 ? "HeadL" : "HeadR", arrow->transform(), {side * 0.25f, 0, 2.08f}, {0.24f, 0.05f, 0.8f}, c,
                             PrimitiveShape::Box, 0.4f);
    // The left piece turns by +38 degrees and the right by -38. Half the length, 0.4, times sin 38
    // is about 0.25, which carries the left piece's front end from x -0.25 to 0, where both ends
    // meet in a point.
    head->transform()->localRotation = Quaternion::Euler(0, -side * 38, 0);
  }
  return arrow;
}

GameObject* buildPlayer(Joystick* stick, ShopManager* manager) {
  GameObject* p = GameObject::create("LobbyPlayer");
  p->tag = "Player";
  p->transform()->setPosition(kPlayerStart);
  p->AddComponent<CharacterController>();
  auto* walker = p->AddComponent<Walker>();
  walker->joystick = stick;
  walker->speed = 5.0f;
  auto* anim = p->AddComponent<Animator>();
  anim->controller = CharacterSelection::lobbyController();
  auto* stack = p->AddComponent<MoneyStackHandler>();
  stack->animator = anim;
  auto* look = p->AddComponent<CharacterSelection>();
  look->moneyStackHandler = stack;
  look->animator = anim;
  look->walker = walker;
  const auto& roster = PlayerProfile::shipped()->playerData;
  for (int i = 0; i < int(roster.size()); ++i) {
    // There is one model per roster entry, added in roster order, so an index into players is also
    // an index into the profile. All of them are left switched on here.
    GameObject* model = GameObject::create("Model" + std::to_string(i), p->transform());
    auto* cv = model->AddComponent<CharacterVisual>();
    cv->bodyColor = roster[size_t(i)].playerMat;
    cv->showBag = false;
    // Anything more a model needs has to be added before the holder, as the arrow is, to keep the
    // holder last.
    buildArrow(model->transform());
    // The holder is the model's last child: the stack rises from the small of its back.
    node("MoneyHolder", model->transform(), {0, 0.75f, -0.42f});
    look->players.push_back(model);
  }
  stack->parentObject = node("Effects", p->transform())->transform();
  // buildLobby() reads this back to attach the cash-in burst, so the player has to be built before
  // that step.
  manager->moneyStackHandler = stack;
  return p;
}

// The shade is made before the label so that the text draws over it.
GameObject* curtain(GameObject* canvas, const std::string& name, const std::string& label) {
  GameObject* g = UiBuilder::fill(canvas, name);
  UiBuilder::cover(g, "Shade", kShade);
  UiBuilder::text(g, "Label", {0.5f, 0.5f}, {900, 140}, {}, label, 64);
  g->SetActive(false);
  return g;
}

void buildBriefcasePanel(GameObject* canvas, ShopManager* manager) {
  Panel p = panel(canvas, "BriefcasePanel", "BRIEFCASE", kOrange, {820, 760});
  auto* script = p.root->AddComponent<RewardPanelScript>();
  script->currentReward = kBriefcaseReward;
  Ref<RewardPanelScript> self(script);
  UiBuilder::image(p.card, "Case", {0.5f, 0.5f}, {220, 220}, {0, 140}, Color::hex(0x8D6E63), 0, "bag");
  coinsRow(p.card, {0, -50}, "+" + std::to_string(kBriefcaseReward));
  Button* video = iconButton(p.card, "BriefcaseVideoButton", {560, 160}, {0, -230}, "GET IT", "video", kPurple, [self] {
    if (RewardPanelScript* s = self.get()) s->OnPressGetRewardBtn();
  });
  // The claim button has the same place and size as the video button, so just one of the two
  // should show at a time. The script holds both objects, and claim starts hidden.
  Button* claim = iconButton(p.card, "BriefcaseClaimButton", {560, 160}, {0, -230}, "CLAIM", "check", kGo, [self] {
    if (RewardPanelScript* s = self.get()) s->OnPressClaimBtn();
  });
  claim->gameObject()->SetActive(false);
  iconButton(p.card, "BriefcaseBackButton", {130, 130}, {340, 350}, "", "cross", kRed, [self] {
    if (RewardPanelScript* s = self.get()) s->OnPressBackBtn();
  });
  script->watchVideoAdBtn = video->gameObject();
  script->ClaimBtn = claim->gameObject();
  p.root->SetActive(false);
  manager->RewardPanel = p.root;
}

void buildHud(ShopManager* manager, GameObject* playerCanvas) {
  // The canvases carry 5 for the joystick, 10 for this one and 20 for the briefcase, which puts
  // the panel above the HUD and the HUD above the stick.
  GameObject* canvas = UiBuilder::canvas("LobbyCanvas", 10);
  Ref<ShopManager> owner(manager);
  GameObject* bar = UiBuilder::rect(canvas, "CoinBar", {0.5f, 1.0f}, {420, 120}, {0, -110});
  UiBuilder::image(bar, "Back", {0.5f, 0.5f}, {420, 120}, {}, kNight, 60);
  UiBuilder::image(bar, "Coin", {0.5f, 0.5f}, {92, 92}, {-130, 0}, Color::white(), 0, "coin");
  manager->cashText = UiBuilder::text(bar, "CashText", {0.5f, 0.5f}, {280, 100}, {40, 0}, "0", 68);
  GameObject* corner = UiBuilder::rect(canvas, "HomeCorner", {0.0f, 1.0f}, {160, 160}, {110, -110});
  iconButton(corner, "LobbyHomeButton", {140, 140}, {}, "", "home", kBlue, [owner] {
    if (ShopManager* m = owner.get()) m->Home();
  });
  GameObject* bottom = UiBuilder::rect(canvas, "RunBar", {0.5f, 0.0f}, {560, 200}, {0, 200});
  Button* run = iconButton(bottom, "RunButton", {520, 170}, {}, "RACE", "play", kGo, [owner] {
    if (ShopManager* m = owner.get()) m->RestartLobby();
  });
  run->gameObject()->SetActive(false);
  manager->runBtn = run->gameObject();
  // The joystick lives on this canvas, so hiding it also takes the steering control off the
  // screen.
  manager->PlayerCanvas = playerCanvas;
  manager->loadingPanel = curtain(canvas, "LoadingPanel", "Loading...");
  manager->DummyloadingPanel = curtain(canvas, "AdLoadingPanel", "Ad loading...");
  buildBriefcasePanel(UiBuilder::canvas("BriefcaseCanvas", 20), manager);
}

void buildBriefcase() {
  GameObject* c = node("Briefcase", nullptr, {7.0f, 0, -4.0f});
  block("Stand", c->transform(), {0, 0.3f, 0}, {1.1f, 0.6f, 1.1f}, Color::hex(0xCFD8DC));
  block("Case", c->transform(), {0, 0.95f, 0}, {0.95f, 0.7f, 0.28f}, Color::hex(0x6D4C41));
  block("Handle", c->transform(), {0, 1.36f, 0}, {0.36f, 0.12f, 0.08f}, Color::hex(0x3E2723));
  block("Lock", c->transform(), {0, 1.05f, -0.15f}, {0.16f, 0.12f, 0.04f}, kGold);
  auto* trigger = c->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  // The trigger is wider than the stand, 1.6 against 1.1, so it reaches 0.25 beyond the base on
  // each side. It is the only collider added here.
  trigger->size = {1.6f, 2.0f, 1.6f};
  trigger->center = {0, 1.0f, 0};
  c->AddComponent<BriefCaseHandler>();
  auto* sign = c->AddComponent<Billboard>();
  sign->text = "BONUS";
  sign->offset = {0, 2.0f, 0};
  sign->size = 0.4f;
}

}  // namespace

void buildLobby(Scene&) {
  Engine& engine = Engine::current();
  RenderWorld::current().settings = RenderSettings{};
  engine.beginDeferAwake();
  AudioSetup::createSoundManager(nullptr, {"raceMusic"});

  // The manager first: the shops and drop points read it as they wake.
  auto* manager = GameObject::create("ShopManager")->AddComponent<ShopManager>();
  GameObject* playerCanvas = UiBuilder::canvas("LobbyPlayerCanvas", 5);
  Joystick* stick = UiBuilder::joystick(playerCanvas);
  GameObject* player = buildPlayer(stick, manager);

  const Templates t = buildTemplates();
  manager->cashOutObj = t.cashOut;
  if (MoneyStackHandler* stack = manager->moneyStackHandler.get()) stack->cashInParticles = t.cashIn;

  buildFloor();
  GameObject* shopObj = GameObject::create("Shop0");
  buildShop(shopObj, t);
  manager->totalShops.push_back(shopObj);
  buildCounter(-1.0f, t);
  buildCounter(1.0f, t);
  buildBriefcase();

  // The reward of the last race lies in rows just ahead of the player.
  GameObject* money = GameObject::create("MoneySpawner");
  auto* spawner = money->AddComponent<MoneyToSpawn>();
  spawner->objectToPool = t.money;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col)
      spawner->spawnPositions.push_back(
          node("MoneySpot", money->transform(), {-2.25f + 1.5f * float(col), 0, -2.5f + 1.3f * float(row)})->transform());
  manager->moneySpawner = spawner;

  GameObject* cam = GameObject::create("LobbyCamera");
  auto* follow = cam->AddComponent<CameraFollowScript>();
  follow->target = player->transform();
  follow->offsetPosition = {0, 13.0f, -9.0f};
  // The pitch fits the offset: looking down from 13 up and 9 back takes atan(13 / 9), about 55
  // degrees, so the player stays near the middle of the view. Change one and the other must
  // follow.
  follow->offsetRotation = {56, 0, 0};
  follow->fieldOfView = 60.0f;

  buildHud(manager, playerCanvas);
  // The components wake with the references above in place; a return before this line would leave
  // them deferred.
  engine.endDeferAwake();
}

}  // namespace flurry::scenes
