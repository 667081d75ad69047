/*
 * Assembles the animals that race in place of bots, plans the waypoints they follow, and builds
 * the health bar shown for them. An animal is a root object with collider, kinematic body, agent
 * and AI, plus a "Body" child that holds the primitive shapes, so the look can rock without moving
 * the collider. Its index picks species, coat, lane and waddle tempo. The route is planned when
 * the AI asks for it, from the layout current at that moment. Animals and health bar are tied
 * together by the shared animal tag.
 */
#include "scenes/animal_factory.h"

#include <algorithm>
#include <cmath>

#include "platform/creature_ai.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/rendering.h"
#include "platform/slider.h"
#include "platform/text.h"
#include "platform/tween.h"
#include "platform/ui_builder.h"
#include "race/eliminater.h"
#include "race/enemy_health_bars.h"
#include "race/finishtrigger.h"
#include "race/race_context.h"
#include "race/stairs.h"
#include "state/color_placer.h"
#include "state/level_behaiour.h"
#include "state/level_manager.h"
#include "scenes/scene_parts.h"

namespace flurry::scenes {

namespace {

const Color kCoal = Color::hex(0x2B2B3A), kSnowWhite = Color::hex(0xF7F9FC), kBeak = Color::hex(0xF2A03D);

GameObject* part(const std::string& name, Transform* parent, Vector3 pos, Vector3 scale, Color c,
                 PrimitiveShape shape = PrimitiveShape::Sphere, Quaternion rot = {}) {
  GameObject* g = block(name, parent, pos, scale, c, shape);
  g->transform()->localRotation = rot;
  // Shadows are chosen by part name: only "Belly" and "Torso" cast one, so renaming a part can
  // change the shadows. The many small parts go without.
  g->GetComponent<MeshRenderer>()->castShadow = name == "Belly" || name == "Torso";
  return g;
}

void eyes(Transform* body, float x, float y, float z, float size) {
  for (float side : {-1.0f, 1.0f}) {
    part("Eye", body, {side * x, y, z}, {size, size, size * 0.6f}, kSnowWhite);
    // The pupil is set forward by 0.3 of the eye's size so that it shows in front of the white.
    // For a penguin's eye of 0.09 that is 0.027.
    part("Pupil", body, {side * x, y, z + size * 0.3f}, {size * 0.55f, size * 0.55f, size * 0.4f}, kCoal);
  }
}

// A round penguin that waddles: black back, white front, orange beak and feet.
void penguin(Transform* b, Color coat) {
  part("Torso", b, {0, 0.62f, 0}, {0.7f, 1.0f, 0.62f}, coat);
  part("Belly", b, {0, 0.58f, 0.12f}, {0.56f, 0.82f, 0.45f}, kSnowWhite);
  part("Head", b, {0, 1.2f, 0.02f}, {0.5f, 0.46f, 0.48f}, coat);
  part("Face", b, {0, 1.18f, 0.13f}, {0.36f, 0.3f, 0.28f}, kSnowWhite);
  eyes(b, 0.09f, 1.24f, 0.26f, 0.09f);
  part("Beak", b, {0, 1.13f, 0.3f}, {0.14f, 0.08f, 0.2f}, kBeak);
  for (float side : {-1.0f, 1.0f}) {
    part("Flipper", b, {side * 0.37f, 0.7f, 0}, {0.1f, 0.5f, 0.26f}, coat, PrimitiveShape::Sphere,
         Quaternion::Euler(0, 0, side * 18.0f));
    part("Foot", b, {side * 0.15f, 0.04f, 0.12f}, {0.2f, 0.06f, 0.3f}, kBeak);
  }
}

// A big, soft polar bear on four legs.
void polarBear(Transform* b, Color coat) {
  // The shade is mixed from the coat, so the snout and ears also suit the alternative coat.
  const Color nose = kCoal, shade = Color::Lerp(coat, Color::hex(0xC9C2B5), 0.35f);
  part("Torso", b, {0, 0.78f, -0.1f}, {0.95f, 0.8f, 1.45f}, coat);
  part("Head", b, {0, 1.02f, 0.72f}, {0.55f, 0.5f, 0.55f}, coat);
  part("Snout", b, {0, 0.94f, 0.98f}, {0.28f, 0.22f, 0.26f}, shade);
  part("Nose", b, {0, 0.99f, 1.1f}, {0.1f, 0.08f, 0.07f}, nose);
  eyes(b, 0.13f, 1.1f, 0.95f, 0.07f);
  for (float side : {-1.0f, 1.0f}) {
    part("Ear", b, {side * 0.2f, 1.25f, 0.66f}, {0.14f, 0.14f, 0.08f}, shade);
    for (float z : {-0.55f, 0.38f})
      part("Leg", b, {side * 0.28f, 0.22f, z}, {0.24f, 0.22f, 0.24f}, coat, PrimitiveShape::Cylinder);
  }
  part("Tail", b, {0, 0.86f, -0.82f}, {0.16f, 0.16f, 0.14f}, coat);
}

// A quick little fox: orange coat, white chest and tail tip, dark socks.
void fox(Transform* b, Color coat) {
  const Color sock = Color::hex(0x3A2E2A);
  part("Torso", b, {0, 0.55f, -0.05f}, {0.5f, 0.48f, 0.95f}, coat);
  part("Chest", b, {0, 0.55f, 0.32f}, {0.36f, 0.36f, 0.3f}, kSnowWhite);
  part("Head", b, {0, 0.86f, 0.45f}, {0.42f, 0.38f, 0.4f}, coat);
  part("Muzzle", b, {0, 0.8f, 0.68f}, {0.2f, 0.16f, 0.26f}, kSnowWhite);
  part("Nose", b, {0, 0.82f, 0.81f}, {0.07f, 0.06f, 0.06f}, kCoal);
  eyes(b, 0.1f, 0.93f, 0.6f, 0.065f);
  for (float side : {-1.0f, 1.0f}) {
    // A wedge turned -90 degrees about x stands up as a pointed ear; the side factor tilts the two
    // ears in opposite directions.
    part("Ear", b, {side * 0.13f, 1.08f, 0.42f}, {0.12f, 0.2f, 0.06f}, coat, PrimitiveShape::Wedge,
         Quaternion::Euler(-90, 0, side * 12.0f));
    for (float z : {-0.38f, 0.25f})
      part("Leg", b, {side * 0.15f, 0.16f, z}, {0.12f, 0.16f, 0.12f}, sock, PrimitiveShape::Cylinder);
  }
  part("Tail", b, {0, 0.68f, -0.72f}, {0.3f, 0.3f, 0.6f}, coat, PrimitiveShape::Sphere, Quaternion::Euler(-25, 0, 0));
  part("TailTip", b, {0, 0.8f, -0.98f}, {0.2f, 0.2f, 0.24f}, kSnowWhite);
}

// One species: its look is a function pointer taking the body and the coat, so the same shape can
// be built in either coat.
struct Kind {
  const char* name;
  Color coat;
  float walk, run;
  void (*build)(Transform*, Color);
};

// Paces to tune by racing: an animal takes about as long as a bot (grazing stands in for
// collecting snow) and leaves a player who gets on with it the race to win.
const Kind kKinds[3] = {
    {"Penguin", Color::hex(0x2F3448), 1.8f, 3.0f, penguin},
    {"Polar Bear", Color::hex(0xF3EEE2), 2.0f, 3.3f, polarBear},
    {"Fox", Color::hex(0xE9772E), 2.2f, 3.6f, fox},
};
// Indexed like kKinds, one for each species, for animals with an index of 3 or more.
const Color kAltCoats[3] = {Color::hex(0x4A3F6B), Color::hex(0xE2D6BE), Color::hex(0xB8B8C4)};

// The race context's layout comes first. If there is no context, no callback or no level from it,
// the level manager's layout is used, and null is returned when that is missing too.
LevelBehaiour* raceLayout() {
  if (RaceContext* race = RaceContext::current(); race && race->currentLevel)
    if (LevelBehaiour* l = race->currentLevel()) return l;
  if (LevelManager::instance) return LevelManager::instance->currentLevel.get();
  return nullptr;
}

// The same stair as bot `index` races on: bot 0 on stair 0, bot 1 on 2, bot 2 on 3.
int laneOf(int index) { return index % 3 == 0 ? 0 : index % 3 + 1; }

// Each gate adds up to three grazing points, the foot of the stair and the landing beyond it; a
// last point stands past the finish. Three complete gates give 3 × 5 + 1 = 16 waypoints. Order
// matters, since the list is the path. Without a layout the route is empty.
std::vector<CreatureWaypoint> planRoute(int index) {
  std::vector<CreatureWaypoint> route;
  LevelBehaiour* level = raceLayout();
  if (!level) {
    Log::error("animal " + std::to_string(index) + ": no layout to race on; it stands");
    return route;
  }
  const int lane = laneOf(index);
  const int stages = int(level->eliminaters.size());
  for (int k = 0; k < stages; ++k) {
    Eliminater* gate = level->eliminaters[size_t(k)].get();
    // A gate without this lane is passed over whole, grazing included, and the route goes on with
    // the next stage.
    if (!gate || lane >= int(gate->Stairs_.size()) || !gate->Stairs_[size_t(lane)]) continue;
    // Graze on three tiles of the stage's snow, as a bot collects it.
    if (k < int(level->tilesManager.size()) && level->tilesManager[size_t(k)]) {
      Transform* tiles = level->tilesManager[size_t(k)]->transform();
      const int n = tiles->childCount();
      for (int i = 0; i < 3 && n > 0; ++i) {
        // Tiles are drawn independently, so the same one can come up twice. The n > 0 test in the
        // loop keeps an empty tile holder from being asked for a child.
        Vector3 p = tiles->child(Random::range(0, n))->position();
        route.push_back({p, Random::range(0.8f, 1.5f), false});
      }
    }
    Transform* stair = gate->Stairs_[size_t(lane)]->transform();
    const Vector3 fwd = gate->transform()->forward();
    // The foot of the stair is taken 0.8 units back along the gate's forward direction, so the
    // animal lines up before climbing.
    route.push_back({stair->position() - fwd * 0.8f, 1.2f, true});
    // The landing on the next stage (or the finish platform after the last gate).
    Transform* next = nullptr;
    // The next gate's parent stands for its stage. If that gate is missing, or this is the last
    // one, the platform named "Finish" is used.
    if (k + 1 < stages && level->eliminaters[size_t(k + 1)]) next = level->eliminaters[size_t(k + 1)]->transform()->parent();
    else next = level->transform()->Find("Finish");
    if (!next) continue;
    Vector3 land = next->position() + fwd * 0.8f;
    // Keeping the stair's x makes the climb run straight up the lane instead of slanting towards
    // the middle of the next platform.
    land.x = stair->position().x;
    route.push_back({land, 0.0f, true});
  }
  if (Transform* fin = level->transform()->Find("Finish")) {
    Vector3 stand = fin->position() + fin->forward() * 3.0f;
    // Spreads the animals by lane so they don't gather on one spot: lanes 0, 2 and 3 stand at
    // -2.4, 0.8 and 2.4 from the centre.
    stand.x += (float(lane) - 1.5f) * 1.6f;
    route.push_back({stand, 0.0f, false});
  }
  return route;
}

}  // namespace

GameObject* buildAnimal(int index, Transform* parent) {
  // A negative index counts as 0 here, and larger ones wrap around. Index 4 is a Polar Bear in the
  // second alternative coat, racing on lane 2.
  const Kind& kind = kKinds[size_t(std::max(0, index) % 3)];
  const Color coat = index >= 3 ? kAltCoats[size_t(index % 3)] : kind.coat;
  GameObject* a = GameObject::create(std::string("Animal ") + kind.name, parent);
  a->tag = finishtrigger::kAnimalTag;
  GameObject* body = GameObject::create("Body", a->transform());
  kind.build(body->transform(), coat);

  auto* col = a->AddComponent<CapsuleCollider>();
  col->radius = 0.4f;
  col->height = 1.3f;
  // Half the height, so the capsule's bottom rests at the root's origin, on the ground.
  col->center = {0, 0.65f, 0};
  // Kinematic, so that physics forces don't push the animal about while the agent steers it.
  a->AddComponent<Rigidbody>()->isKinematic = true;
  auto* agent = a->AddComponent<NavMeshAgent>();
  agent->radius = 0.4f;
  agent->height = 1.3f;
  agent->speed = kind.walk;
  agent->acceleration = 12.0f;
  agent->angularSpeed = 360.0f;

  auto* ai = a->AddComponent<CreatureAI>();
  ai->displayName = kind.name;
  ai->walkingSpeed = kind.walk;
  ai->runningSpeed = kind.run;
  ai->agent = agent;
  const int i = index;
  // The index is captured by value, because this runs after the function has returned.
  ai->planRoute = [i](CreatureAI&) { return planRoute(i); };
  // At the finish it hops for joy.
  ai->onGoalReached = [](CreatureAI& self) {
    Transform* t = self.transform();
    // Jumps to where it already stands, so the endless hop stays on the spot.
    Tween::jump(t, t->position(), 0.5f, 1, 0.5f).setLoops(-1, LoopType::Restart);
  };
  // The waddle: a gentle rock from foot to foot.
  body->transform()->localRotation = Quaternion::Euler(0, 0, -5);
  // Starting at -5 degrees and swinging to 5 and back keeps the rock even. The duration is 0.32,
  // 0.36 or 0.40 seconds by index, so neighbours fall out of step.
  Tween::localRotate(body->transform(), {0, 0, 5}, 0.32f + 0.04f * float(index % 3))
      .setEase(Ease::InOutSine)
      .setLoops(-1, LoopType::Yoyo);
  return a;
}

EnemyHealthBars* buildAnimalHealthBar(VirtualCamera* playerCamera) {
  GameObject* canvas = UiBuilder::canvas("HealthBarCanvas", 5);
  GameObject* panel = UiBuilder::rect(canvas, "Panel", {0.5f, 1.0f}, {640, 150}, {0, -250});
  RectTransform::of(panel)->keepsTagsOut = true;
  UiBuilder::image(panel, "Back", {0.5f, 0.5f}, {640, 150}, {}, Color::hex(0x1E2A44, 0.7f), 36);
  Text* name = UiBuilder::text(panel, "Name", {0.5f, 0.5f}, {600, 60}, {0, 34}, " Animal", 44);
  Slider* bar = UiBuilder::slider(panel, "Health", {0.5f, 0.5f}, {560, 40}, {0, -30}, Color::hex(0x3B4660),
                                  Color::hex(0x5BC46A));
  bar->minValue = 0.0f;
  // Only the canvas is hidden. The component that controls it lives on a separate object, which
  // stays active and can show it again.
  canvas->SetActive(false);

  GameObject* host = GameObject::create("EnemyHealthBars");
  auto* bars = host->AddComponent<EnemyHealthBars>();
  bars->PlayerCamera = playerCamera;
  // The race camera sits about ten units behind the player, so a ten-unit look ends at the
  // player; the bar should reach the animals racing ahead.
  bars->lookDistance = 30;
  bars->HealthBarCanvas = canvas;
  bars->healthBarSlider = bar;
  bars->healthBarText = name;
  // Must be the same tag that buildAnimal gives its roots, or the bar would not recognise them.
  bars->AnimalAITag = finishtrigger::kAnimalTag;
  return bars;
}

}  // namespace flurry::scenes
