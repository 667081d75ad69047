/*
 * Checks the see-through effect first as plain geometry, a segment against a box, and then in a
 * running scene where an arch's beam lies between camera and player. The scene publishes the
 * player through the race context, and moving the player lets the engine run for half a second
 * before the beam's alpha is read, so the fade has time to act.
 */
#include "race/see_through.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/mesh_renderer.h"
#include "platform/object.h"
#include "platform/render_world.h"
#include "race_context_fixture.h"

using namespace flurry;

TEST(SeeThrough, TheLineOfSightMeetsABoxOnlyWhereItPasses) {
  struct Case {
    const char* what;
    Vector3 a, b;
    bool meets;
  };
  // Half extents about the origin: the box spans -1..1 in x and -0.5..0.5 in y and z. The slanting
  // case passes right through the centre, since y = 5 - 6t and z = -5 + 6t are both 0 at t = 5/6.
  const Vector3 half{1, 0.5f, 0.5f};
  for (const Case& c : {Case{"straight through", {0, 0, -5}, {0, 0, 5}, true},
                        Case{"over the top", {0, 2, -5}, {0, 2, 5}, false},
                        Case{"stops short", {0, 0, -5}, {0, 0, -1}, false},
                        Case{"starts inside", {0.5f, 0, 0}, {0, 9, 9}, true},
                        Case{"slanting down through", {0, 5, -5}, {0, -1, 1}, true},
                        Case{"parallel beside", {2, 0, -5}, {2, 0, 5}, false}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SeeThrough::segmentMeetsBox(c.a, c.b, half), c.meets);
  }
}

class SeeThroughRace : public ::testing::Test {
 protected:
  Engine e;
  GameObject* player = nullptr;
  GameObject* beam = nullptr;
  MeshRenderer* beamLook = nullptr;

  void SetUp() override {
    Log::setQuiet(true);
    RenderWorld::install();
    e.createScene("T");
    RaceContext* race = test::makeRaceContext();
    player = GameObject::create("Player");
    race->playerObject = [p = Ref<GameObject>(player)]() -> GameObject* { return p.get(); };
    // A gate's arch: a wide thin beam over the lane at z 0, 3 units up.
    GameObject* arch = GameObject::create("Arch");
    arch->AddComponent<SeeThrough>();
    beam = GameObject::create("ArchBeam", arch->transform());
    beam->transform()->localPosition = {0, 3, 0};
    beam->transform()->localScale = {6, 0.3f, 0.3f};
    beamLook = beam->AddComponent<MeshRenderer>();
    // Starting below 1 lets the last check tell a return to the beam's own alpha from a reset to
    // fully opaque.
    beamLook->material.color.a = 0.8f;
    RenderWorld::current().view.position = {0, 8, -8};
  }
  void TearDown() override { Log::setQuiet(false); }
  void standAt(Vector3 p) {
    player->transform()->localPosition = p;
    e.runFor(0.5, 1.0f / 60.0f);
  }
};

// The camera sits behind and above: the beam hides the player only once it is past the gate.
TEST_F(SeeThroughRace, TheBeamFadesWhileItHidesThePlayerAndComesBackAfter) {
  standAt({0, 0, -3});
  EXPECT_FLOAT_EQ(beamLook->material.color.a, 0.8f) << "in front of the gate, the beam hides nothing";
  standAt({0, 0, 1.8f});
  EXPECT_LT(beamLook->material.color.a, 0.8f * 0.5f) << "past it, under the camera's line";
  EXPECT_GT(beamLook->material.color.a, 0.0f) << "see-through, not gone";
  standAt({0, 0, 12});
  EXPECT_FLOAT_EQ(beamLook->material.color.a, 0.8f) << "its own alpha again once clear";
}
