#include <gtest/gtest.h>

#include <vector>

#include "platform/camera.h"
#include "platform/object.h"

using namespace flurry;

namespace {
struct CameraFixture : ::testing::Test {
  Engine e;
  Transform* racer = nullptr;
  void SetUp() override {
    e.createScene("T");
    racer = GameObject::create("racer")->transform();
    racer->setPosition({0, 0, 10});
  }
  FollowCamera* cam(const char* n, int priority) {
    auto* c = GameObject::create(n)->AddComponent<FollowCamera>();
    c->priority = priority;
    c->follow = racer;
    c->lookAt = racer;
    return c;
  }
  CameraBrain& brain() { return e.system<CameraBrain>(); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) e.frame(1 / 60.f);
  }
};
}  // namespace

TEST_F(CameraFixture, BrainLooksThroughTheHighestShownCameraAndBlendsOnChange) {
  run(1);
  EXPECT_EQ(brain().activeCamera(), nullptr);
  EXPECT_EQ(brain().view().fieldOfView, CameraView{}.fieldOfView);  // the default view

  auto* low = cam("low", 10);
  auto* high = cam("high", 20);
  high->followOffset = {0, 10, 0};
  run(1);
  EXPECT_EQ(brain().activeCamera(), high);
  EXPECT_FALSE(brain().isBlending());  // the first camera is a cut
  EXPECT_NEAR(Vector3::Distance(brain().view().position, {0, 10, 10}), 0, 1e-4);
  // It looks at its target: straight down.
  EXPECT_NEAR((brain().view().rotation * Vector3::forward()).y, -1.0f, 1e-4f);

  high->gameObject()->SetActive(false);
  run(1);
  EXPECT_EQ(brain().activeCamera(), low);
  EXPECT_TRUE(brain().isBlending());
  Vector3 mid = brain().view().position;
  Vector3 lowEye = racer->position() + low->followOffset;
  EXPECT_GT(Vector3::Distance(mid, lowEye), 0.1f);
  run(40);  // past the half-second blend
  EXPECT_FALSE(brain().isBlending());
  EXPECT_NEAR(Vector3::Distance(brain().view().position, lowEye), 0, 1e-4);

  // Equal priorities: the one shown last wins; a disabled component counts as hidden.
  auto* again = cam("again", 10);
  run(1);
  EXPECT_EQ(brain().activeCamera(), again);
  again->setEnabled(false);
  run(1);
  EXPECT_EQ(brain().activeCamera(), low);
  Destroy(low->gameObject());
  run(1);
  EXPECT_EQ(brain().activeCamera(), nullptr);
}

TEST_F(CameraFixture, FollowCameraTracksItsTargetWithDampingAndRetargets) {
  auto* c = cam("vcam", 10);
  c->damping = 0.2f;
  run(1);
  EXPECT_NEAR(Vector3::Distance(c->transform()->position(), racer->position() + c->followOffset), 0, 1e-4);
  racer->setPosition({0, 0, 20});
  run(1);
  float gap = Vector3::Distance(c->transform()->position(), racer->position() + c->followOffset);
  EXPECT_GT(gap, 5.0f);  // lags behind a jump...
  run(120);
  EXPECT_LT(Vector3::Distance(c->transform()->position(), racer->position() + c->followOffset), 0.01f);  // ...then arrives

  // Pointed at another racer, as when a bot wins.
  auto* bot = GameObject::create("bot")->transform();
  bot->setPosition({30, 0, 0});
  c->follow = bot;
  c->lookAt = bot;
  c->snap();
  run(1);
  EXPECT_NEAR(Vector3::Distance(c->transform()->position(), bot->position() + c->followOffset), 0, 1e-4);
}

TEST_F(CameraFixture, OrbitCameraClampsItsPitchAndResets) {
  auto* orbit = GameObject::create("shopcam")->AddComponent<OrbitCamera>();
  orbit->target = racer;
  orbit->smoothing = 0;
  struct Case {
    float lo, hi, drag, pitch;
  };
  const std::vector<Case> cases = {
      {-20, 80, 1e4f, 80},   // a long upward drag stops at the upper limit
      {-20, 80, -1e4f, -20},  // and downwards at the lower one
      {0, 0, 100, 50},       // both 0: no limit (20 + 100 × 0.3)
      {40, 15, 1e4f, 40},    // crossed limits still bound the pitch
      {40, 15, -1e4f, 15},
  };
  for (const auto& c : cases) {
    orbit->rotationXAxis = 20;
    orbit->yMinLimit = c.lo;
    orbit->yMaxLimit = c.hi;
    orbit->orbit(0, c.drag);
    run(1);
    EXPECT_FLOAT_EQ(orbit->rotationXAxis, c.pitch) << c.lo << ".." << c.hi << " drag " << c.drag;
    // The eye stays at `distance` from the target.
    EXPECT_NEAR(Vector3::Distance(orbit->transform()->position(), racer->position()), orbit->distance, 1e-3f);
  }

  orbit->zoom(1e4f);
  EXPECT_EQ(orbit->distance, orbit->distanceMin);
  orbit->usable = false;
  orbit->zoom(-1e4f);
  orbit->orbit(100, 100);
  EXPECT_EQ(orbit->distance, orbit->distanceMin);

  // Reset stops a glide at once and puts the pan object back where it was stored.
  auto* panHolder = GameObject::create("pan")->transform();
  orbit->panObject = panHolder;
  orbit->storedPanPosition = {0.5f, -0.25f, 0};
  orbit->usable = true;
  orbit->pan(100, 100);
  EXPECT_NE(panHolder->localPosition, orbit->storedPanPosition);
  orbit->smoothing = 1;
  orbit->yMinLimit = -20, orbit->yMaxLimit = 80;
  orbit->orbit(0, 100);
  run(1);
  orbit->Reset();
  EXPECT_EQ(panHolder->localPosition, orbit->storedPanPosition);
  run(1);
  EXPECT_NEAR((orbit->transform()->rotation() * Vector3::forward()).y,
              (orbit->rotation() * Vector3::forward()).y, 1e-4f);

  // Automatic orbiting turns it with no input, even while input is off.
  orbit->usable = false;
  orbit->enableAutomaticOrbiting = true;
  float yaw = orbit->rotationYAxis;
  run(60);
  EXPECT_NEAR(orbit->rotationYAxis - yaw, orbit->orbitingSpeed, 0.01f);
}
