#include "scenes/test_yard.h"

#include "scenes/yard_showcase.h"

#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/rendering.h"
#include "platform/ui_draw_list.h"
#include "scenes/scene_parts.h"

namespace flurry {

namespace {

using scenes::block;

// The course: stages rise one after another along +z, each a fenced platform of snow tiles;
// four lane ramps bridge the gap to the next one.
constexpr float kPlatformLength = 9.0f;
constexpr float kRampLength = 6.0f;
constexpr float kStageStep = kPlatformLength + kRampLength;
constexpr float kRise = 2.5f;
constexpr float kPlatformWidth = 7.6f;
constexpr float kLaneX[4] = {-0.75f, -2.25f, 0.75f, 2.25f};  // player, bot 0, bot 1, bot 2
const Color kLaneColor[4] = {Color::hex(0xE8574B), Color::hex(0x4B8BE8), Color::hex(0x5BC46A), Color::hex(0xF2B33D)};

float groundHeight(float z, int stages) {
  if (z < 0) return 0;
  int k = int(z / kStageStep);
  if (k >= stages) return float(stages - 1) * kRise;
  float local = z - float(k) * kStageStep;
  float top = float(k) * kRise;
  if (local <= kPlatformLength || k == stages - 1) return top;
  return top + kRise * (local - kPlatformLength) / kRampLength;
}


/// A dizzy face for a knocked-down racer's tag, drawn once.
int dizzyIcon() {
  static int id = 0;
  if (id && UiTextures::get(id)) return id;
  UiTexture t;
  t.width = t.height = 48;
  t.rgba.assign(48 * 48 * 4, 0);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      float dx = float(x) - 23.5f, dy = float(y) - 23.5f;
      float r = std::sqrt(dx * dx + dy * dy);
      auto* px = &t.rgba[size_t(y * 48 + x) * 4];
      if (r > 23) continue;
      bool eye = (std::fabs(std::fabs(dx) - 8) < 3.5f && std::fabs(dy + 6) < 3.5f &&
                  std::fabs(std::fabs(std::fabs(dx) - 8) - std::fabs(dy + 6)) < 1.3f);  // little crosses
      bool mouth = std::fabs(dy - 9) < 2.0f && std::fabs(dx) < 7;
      bool rim = r > 21;
      std::uint8_t c[4] = {255, 214, 72, 255};
      if (eye || mouth || rim) c[0] = 90, c[1] = 60, c[2] = 30;
      std::copy(c, c + 4, px);
    }
  id = UiTextures::add(std::move(t));
  return id;
}

/// Walks a racer up its lane and round again, with a tumble now and then so every pose shows.
class YardRacer : public Component {
 public:
  float speed = 4.5f;
  float startZ = 0;
  int stages = 4;
  float knockAt = -1;      // seconds into the run when this racer gets knocked down
  Ref<Transform> ball;

  void Update() override {
    // While the player holds the joystick, the stick walks this racer, not the yard.
    if (auto* steer = gameObject()->GetComponent<YardSteer>(); steer && steer->steering) return;
    auto* cv = gameObject()->GetComponent<CharacterVisual>();
    float t = float(Time::time);
    float end = float(stages - 1) * kStageStep + kPlatformLength - 1.5f;
    Vector3 p = transform()->localPosition;
    if (knockAt >= 0 && t >= knockAt && t < knockAt + 1.2f) {
      if (auto* tag = gameObject()->GetComponent<Billboard>()) tag->image = dizzyIcon();
      if (cv && cv->pose != CharacterPose::KnockedDown) {
        cv->setPose(CharacterPose::KnockedDown);
        Particles::burst(p + Vector3{0, 0.6f, 0}, Color::hex(0xFFF4B8), 24, 4.0f, 0.8f);
      }
      return;
    }
    if (auto* tag = gameObject()->GetComponent<Billboard>()) tag->image = 0;
    if (p.z >= end) {
      // At the finish the racer dances for a while, then starts over.
      if (cv && cv->pose != CharacterPose::Dance) {
        cv->setPose(CharacterPose::Dance);
        Particles::burst(p + Vector3{0, 1.2f, 0}, kLaneColor[size_t(lane) % 4], 60, 7.0f, 1.6f);
      }
      if (cv && cv->poseTime > 3.0f) {
        p.z = startZ;
        if (auto* tr = gameObject()->GetComponentInChildren<TrailPoints>()) tr->clear();
      } else {
        return;
      }
    }
    if (cv) {
      cv->setPose(CharacterPose::Walk);
      cv->animationSpeed = speed / 4.5f;
    }
    p.z += speed * Time::deltaTime;
    p.y = groundHeight(p.z, stages);
    transform()->localPosition = p;
    // The ball rolls: turn it about x by the distance covered.
    if (ball) ball->localRotation = Quaternion::AngleAxis(p.z / (0.5f * ball->localScale.x) * kRad2Deg, Vector3::right());
    puffTimer_ += Time::deltaTime;
    if (puffTimer_ > 0.45f) {
      puffTimer_ = 0;
      Particles::burst(transform()->TransformPoint({0, 0.1f, 1.0f}), Color(1, 1, 1, 0.9f), 6, 1.8f, 0.6f);
    }
  }
  int lane = 0;

 private:
  float puffTimer_ = 0;
};

/// Keeps the view behind and above the player, as the race camera will.
class YardCamera : public Component {
 public:
  Ref<Transform> target;
  void LateUpdate() override {
    if (!target) return;
    Vector3 p = target->position();
    RenderWorld& w = RenderWorld::current();
    float screenRatio = float(w.screenWidth) / float(std::max(1, w.screenHeight));
    // A tall phone screen needs the camera further back to see the lanes either side.
    float back = screenRatio < 1 ? 9.5f : 7.5f;
    w.view.lookAt(p + Vector3{0, 7.5f, -back}, p + Vector3{0, 0.5f, 5.0f});
    w.view.fieldOfView = screenRatio < 1 ? 62.0f : 55.0f;
  }
};

/// A hand-made HUD: level bar, coin counter, countdown ring, snow meter, joystick, buttons and
/// a clipped list, so every feature of the UI draw list is on screen.
class YardHud : public Component {
 public:
  int coinTexture = 0;
  void Awake() override {
    UiTexture t;
    t.width = t.height = 32;
    t.rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        float dx = float(x) - 15.5f, dy = float(y) - 15.5f;
        float r = std::sqrt(dx * dx + dy * dy) / 15.5f;
        float shade = 1.0f - 0.35f * r + (dx + dy < 0 ? 0.1f : 0.0f);
        auto* px = &t.rgba[size_t(y * 32 + x) * 4];
        px[0] = std::uint8_t(std::clamp(255 * shade, 0.0f, 255.0f));
        px[1] = std::uint8_t(std::clamp(200 * shade, 0.0f, 255.0f));
        px[2] = std::uint8_t(std::clamp(60 * shade, 0.0f, 255.0f));
        px[3] = r < 0.72f || r > 0.82f ? 255 : 200;
      }
    coinTexture = UiTextures::add(std::move(t));
  }
  void LateUpdate() override {
    RenderWorld& w = RenderWorld::current();
    UiDrawList& ui = w.ui;
    ui.clear();
    const float W = float(w.screenWidth), H = float(w.screenHeight);
    ui.screenWidth = w.screenWidth;
    ui.screenHeight = w.screenHeight;
    const float u = std::min(W, H) / 540.0f;  // layout unit: a 540-wide phone
    auto quad = [&](float x, float y, float qw, float qh, Color c, float radius = 0) {
      UiQuad q;
      q.rect = {x, y, qw, qh};
      q.color = c;
      q.cornerRadius = radius;
      ui.quads.push_back(q);
      return &ui.quads.back();
    };
    float t = float(Time::time);
    // Level progress bar.
    quad(W * 0.5f - 150 * u, 28 * u, 300 * u, 34 * u, Color(0.1f, 0.15f, 0.3f, 0.45f), 17 * u);
    auto* bar = quad(W * 0.5f - 146 * u, 32 * u, 292 * u, 26 * u, Color::hex(0x6FD46F), 13 * u);
    bar->fill = UiFill::Horizontal;
    bar->fillAmount = std::fmod(t * 0.08f, 1.0f);
    for (int i = 0; i < 4; ++i) quad(W * 0.5f - 150 * u + float(i) * 100 * u - 9 * u, 36 * u, 18 * u, 18 * u, Color(1, 1, 1, 0.9f), 9 * u);
    // Coin counter.
    quad(W - 190 * u, 84 * u, 170 * u, 50 * u, Color(0.1f, 0.15f, 0.3f, 0.5f), 25 * u);
    UiQuad* coin = quad(W - 186 * u, 88 * u, 42 * u, 42 * u, Color::white(), 21 * u);
    coin->texture = coinTexture;
    for (int i = 0; i < 4; ++i) quad(W - 134 * u + float(i) * 24 * u, 98 * u, 18 * u, 22 * u, Color(1, 1, 1, 0.95f), 5 * u);
    // Countdown ring.
    quad(20 * u, 80 * u, 64 * u, 64 * u, Color(0.1f, 0.15f, 0.3f, 0.45f), 32 * u);
    UiQuad* ring = quad(24 * u, 84 * u, 56 * u, 56 * u, Color::hex(0xFFD35C), 28 * u);
    ring->fill = UiFill::Radial360;
    ring->fillOrigin = 2;
    ring->fillAmount = 1.0f - std::fmod(t / 30.0f, 1.0f);
    quad(34 * u, 94 * u, 36 * u, 36 * u, Color::hex(0x3A4A78), 18 * u);
    // Snow meter (vertical fill) on the left edge.
    quad(24 * u, H * 0.5f - 110 * u, 30 * u, 220 * u, Color(0.1f, 0.15f, 0.3f, 0.45f), 15 * u);
    UiQuad* meter = quad(28 * u, H * 0.5f - 106 * u, 22 * u, 212 * u, Color::hex(0xBFE6FF), 11 * u);
    meter->fill = UiFill::Vertical;
    meter->fillAmount = 0.5f + 0.5f * std::sin(t * 0.7f);
    // Joystick.
    quad(W * 0.5f - 80 * u, H - 250 * u, 160 * u, 160 * u, Color(1, 1, 1, 0.22f), 80 * u);
    quad(W * 0.5f - 32 * u + 30 * u * std::sin(t), H - 202 * u, 64 * u, 64 * u, Color(1, 1, 1, 0.6f), 32 * u);
    // Buttons.
    quad(20 * u, H - 80 * u, 140 * u, 56 * u, Color::hex(0xFF8FA3), 18 * u);
    quad(W - 160 * u, H - 80 * u, 140 * u, 56 * u, Color::hex(0x6EC6FF), 18 * u);
    // A clipped strip of reaction icons, scrolling.
    UiRect clip{W - 84 * u, H * 0.5f - 100 * u, 64 * u, 200 * u};
    quad(clip.x, clip.y, clip.w, clip.h, Color(0.1f, 0.15f, 0.3f, 0.35f), 14 * u);
    for (int i = 0; i < 8; ++i) {
      float y = clip.y + std::fmod(float(i) * 56 * u + t * 40 * u, 8 * 56 * u) - 56 * u;
      UiQuad* icon = quad(clip.x + 8 * u, y, 48 * u, 48 * u, kLaneColor[size_t(i % 4)], 24 * u);
      icon->clip = clip;
    }
  }
};

GameObject* makeRacer(int lane, int stages, Transform* parent) {
  GameObject* root = GameObject::create(lane == 0 ? "Player" : "Bot" + std::to_string(lane), parent);
  root->tag = lane == 0 ? "Player" : "Bot";
  root->transform()->localPosition = {kLaneX[lane], 0, 1.0f};
  auto* cv = root->AddComponent<CharacterVisual>();
  cv->bodyColor = kLaneColor[lane];
  cv->hatColor = lane == 0 ? Color::white() : Color::Lerp(kLaneColor[lane], Color::white(), 0.6f);
  cv->height = 0.85f;
  GameObject* ball = block("Ball", root->transform(), {0, 0.45f, 0.95f}, {0.9f, 0.9f, 0.9f}, Color::hex(0xFDFEFF), PrimitiveShape::Sphere);
  ball->GetComponent<MeshRenderer>()->castShadow = true;
  GameObject* trail = GameObject::create("Trail", root->transform());
  trail->transform()->localPosition = {0, 0, 0.95f};
  auto* tp = trail->AddComponent<TrailPoints>();
  tp->width = 0.75f;
  tp->color = Color(0.72f, 0.82f, 0.95f, 0.9f);
  auto* tag = root->AddComponent<Billboard>();
  // Rivals get a number the way the race names its bots, so the seed shows in the yard too.
  tag->text = lane == 0 ? std::string("PLAYER") : "USER " + std::to_string(Random::range(10, 1000));
  tag->color = lane == 0 ? Color::hex(0xFFE066) : Color::white();
  tag->offset = {0, 2.0f, 0};
  tag->size = 0.36f;
  auto* racer = root->AddComponent<YardRacer>();
  racer->lane = lane;
  racer->stages = stages;
  racer->startZ = 1.0f;
  racer->speed = lane == 0 ? 6.0f : 4.2f + 0.35f * float(lane);
  racer->ball = ball->transform();
  if (lane == 2) racer->knockAt = 1.4f;
  if (lane == 3) {
    // A shielded racer: a see-through bubble round character and ball.
    GameObject* shield = block("Shield", root->transform(), {0, 0.8f, 0.45f}, {2.1f, 2.1f, 2.1f}, Color(0.62f, 0.86f, 1.0f, 0.28f),
                             PrimitiveShape::Sphere);
    shield->GetComponent<MeshRenderer>()->material.shading = 0.6f;
  }
  return root;
}

}  // namespace

void buildTestYard(Scene& scene, const TestYardSetup& setup) {
  RenderWorld& w = RenderWorld::current();
  w.settings = RenderSettings{};
  const int stages = std::max(1, setup.stages);

  GameObject* course = GameObject::create("Course");
  Transform* ct = course->transform();
  // A few snowy hills far below and beside the course give it a landscape to float over; the
  // sky's lower gradient stands in for the snowfield between them.
  for (int i = 0; i < 6; ++i) {
    float side = i % 2 == 0 ? -1.0f : 1.0f;
    float z = float(i / 2) * 30.0f + 5.0f;
    float s = 14.0f + float((i * 7) % 3) * 4.0f;
    block("Hill", ct, {side * (26.0f + float((i * 5) % 3) * 5.0f), -16.0f, z}, {s * 1.8f, s, s * 1.5f},
        Color::hex(i % 3 == 0 ? 0xDCEBF7 : 0xF1F6FC), PrimitiveShape::Sphere);
  }

  const Color snow = Color::hex(0xF9FBFF), snowAlt = Color::hex(0xEFF5FC);
  const Color ice = Color::hex(0x8EC0EA), fence = Color::hex(0xFF9AAE), post = Color::hex(0xFFFFFF);
  for (int k = 0; k < stages; ++k) {
    GameObject* stage = GameObject::create("Stage" + std::to_string(k), ct);
    Transform* st = stage->transform();
    const float top = float(k) * kRise;
    const float z0 = float(k) * kStageStep;
    st->localPosition = {0, top, z0};
    block("Platform", st, {0, -0.8f, kPlatformLength * 0.5f}, {kPlatformWidth, 1.6f, kPlatformLength}, ice);
    GameObject* tiles = GameObject::create("Tiles", st);
    const float spacing = (kPlatformWidth - 0.6f) / float(std::max(1, setup.tilesAcross));
    const float rowSpacing = (kPlatformLength - 1.0f) / float(std::max(1, setup.tileRows));
    for (int r = 0; r < setup.tileRows; ++r)
      for (int c = 0; c < setup.tilesAcross; ++c) {
        float x = -kPlatformWidth * 0.5f + 0.3f + spacing * (float(c) + 0.5f);
        float z = 0.5f + rowSpacing * (float(r) + 0.5f);
        GameObject* tile = block("Tile", tiles->transform(), {x, -0.05f, z}, {spacing * 0.9f, 0.14f, rowSpacing * 0.9f},
                               (r + c) % 2 ? snow : snowAlt);
        tile->tag = "cude";
      }
    // Fences down both sides: white posts and a candy rail.
    for (float side : {-1.0f, 1.0f}) {
      float x = side * (kPlatformWidth * 0.5f - 0.08f);
      for (int i = 0; i <= 6; ++i)
        block("Post", st, {x, 0.35f, 0.3f + float(i) * (kPlatformLength - 0.6f) / 6.0f}, {0.16f, 0.7f, 0.16f}, post);
      block("Rail", st, {x, 0.62f, kPlatformLength * 0.5f}, {0.1f, 0.12f, kPlatformLength - 0.5f}, fence);
    }
    if (k + 1 < stages) {
      // One ramp per lane, in the lane's colour, up to the next stage.
      for (int lane = 0; lane < 4; ++lane) {
        GameObject* ramp = block("Ramp", st, {kLaneX[lane], -0.02f, kPlatformLength + kRampLength * 0.5f},
                               {1.3f, kRise, kRampLength}, Color::Lerp(kLaneColor[lane], Color::white(), 0.35f),
                               PrimitiveShape::Wedge);
        (void)ramp;
      }
    } else {
      // The finish: an arch with a banner.
      for (float side : {-1.0f, 1.0f})
        block("ArchPost", st, {side * 3.2f, 1.5f, kPlatformLength - 1.0f}, {0.35f, 1.5f, 0.35f}, Color::hex(0xFFD35C),
            PrimitiveShape::Cylinder);
      block("Banner", st, {0, 3.0f, kPlatformLength - 1.0f}, {6.8f, 0.7f, 0.2f}, Color::hex(0xE8574B));
      for (int i = 0; i < 8; ++i)
        block("Check", st, {-2.8f + float(i) * 0.8f, 3.0f, kPlatformLength - 1.12f}, {0.4f, 0.35f, 0.05f},
            i % 2 ? Color::white() : Color::hex(0x2B2B3A));
    }
  }

  GameObject* racers = GameObject::create("Racers");
  GameObject* player = nullptr;
  for (int lane = 0; lane < std::clamp(setup.racers, 1, 4); ++lane) {
    GameObject* r = makeRacer(lane, stages, racers->transform());
    if (lane == 0) player = r;
  }
  GameObject* cam = GameObject::create("Camera");
  cam->AddComponent<YardCamera>()->target = player->transform();
  if (setup.hud) GameObject::create("Hud")->AddComponent<YardHud>();
}

namespace {
struct RegisterYard {
  RegisterYard() {
    SceneManager::registerScene(kTestYardScene, [](Scene& s) {
      // The playable yard draws the real UI rather than the hand-made race HUD.
      TestYardSetup setup;
      setup.hud = false;
      buildTestYard(s, setup);
      addYardShowcase(GameObject::Find("Player"));
    });
  }
} gRegisterYard;
}  // namespace

}  // namespace flurry
