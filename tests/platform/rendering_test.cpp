// The headless half of drawing: primitive meshes, character poses, particle bursts and the
// render world's lists of live components.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/rendering.h"

namespace flurry {
namespace {

struct ShapeCase {
  PrimitiveShape shape;
  int triangles;
  Vector3 min, max;  // bounds of the mesh
  float roundness;   // how far a faceted round side may fall short of the true bound
};

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, CountBoundsNormalsAndWinding) {
  const ShapeCase& c = GetParam();
  const Mesh& m = Mesh::primitive(c.shape);
  EXPECT_EQ(m.triangleCount(), c.triangles);
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const MeshVertex& v : m.vertices) {
    EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    // Culling trusts this radius: no vertex may stick out of it.
    Vector3 centre = c.shape == PrimitiveShape::Wedge ? Vector3{0, 0.5f, 0} : Vector3{};
    EXPECT_LE((v.position - centre).magnitude(), MeshRenderer::boundingRadius(c.shape) + 1e-4f);
  }
  for (float Vector3::*axis : {&Vector3::x, &Vector3::y, &Vector3::z}) {
    EXPECT_NEAR(lo.*axis, c.min.*axis, c.roundness + 1e-4f);
    EXPECT_NEAR(hi.*axis, c.max.*axis, c.roundness + 1e-4f);
    EXPECT_GE(lo.*axis, c.min.*axis - 1e-4f);
    EXPECT_LE(hi.*axis, c.max.*axis + 1e-4f);
  }
  // The renderer culls back faces: every triangle must wind towards its normals.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i + 2], m.vertices.size());
    const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &d = m.vertices[m.indices[i + 2]];
    Vector3 face = Vector3::Cross(b.position - a.position, d.position - a.position);
    EXPECT_GT(Vector3::Dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
  }
}

std::string shapeName(const ::testing::TestParamInfo<ShapeCase>& info) {
  static const char* names[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Wedge", "OpenBox"};
  return names[int(info.param.shape)];
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshShapes,
    ::testing::Values(ShapeCase{PrimitiveShape::Box, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0},
                      ShapeCase{PrimitiveShape::Sphere, 100, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0.03f},
                      ShapeCase{PrimitiveShape::Capsule, 120, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 0.03f},
                      ShapeCase{PrimitiveShape::Cylinder, 48, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 0.03f},
                      ShapeCase{PrimitiveShape::Plane, 2, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, 0},
                      ShapeCase{PrimitiveShape::Wedge, 8, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, 0},
                      ShapeCase{PrimitiveShape::OpenBox, 10, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 0}),
    shapeName);

TEST(Mesh, AnOpenBoxHasEveryFaceOfABoxButItsTop) {
  const Mesh& open = Mesh::primitive(PrimitiveShape::OpenBox);
  for (const MeshVertex& v : open.vertices) EXPECT_LT(v.normal.y, 0.5f);
  int sides = 0;
  for (const MeshVertex& v : Mesh::primitive(PrimitiveShape::Box).vertices) sides += v.normal.y < 0.5f;
  EXPECT_EQ(int(open.vertices.size()), sides);
}

TEST(Mesh, SphereTriangleCountFollowsItsDetail) {
  EXPECT_EQ(Mesh::sphere(8, 4).triangleCount(), 2 * 8 * 3);
  EXPECT_EQ(Mesh::sphere(1, 1).triangleCount(), 2 * 3 * 1);  // clamped to the smallest closed shape
}

// ---- characters ---------------------------------------------------------------------------

class CharacterPoses : public ::testing::Test {
 protected:
  Engine engine;
  CharacterVisual* cv = nullptr;
  void SetUp() override {
    Log::setQuiet(true);
    cv = GameObject::create("Racer")->AddComponent<CharacterVisual>();
  }
  CharacterPart part(CharacterPose p, float t, int i) { return cv->partsFor(p, t)[size_t(i)]; }
};

TEST_F(CharacterPoses, StandingBodyIsStackedFeetOnTheGround) {
  auto parts = cv->partsFor(CharacterPose::Stand, 0);
  ASSERT_EQ(parts.size(), size_t(CharacterVisual::kPartCount));
  const auto& leg = parts[CharacterVisual::kLeftLeg];
  const auto& body = parts[CharacterVisual::kBody];
  const auto& head = parts[CharacterVisual::kHead];
  // A capsule is 2 units tall at scale 1: the foot is at centre − scale.y.
  EXPECT_NEAR(leg.position.y - leg.scale.y, 0.0f, 0.04f);
  EXPECT_LT(leg.position.y, body.position.y);
  EXPECT_LT(body.position.y, head.position.y);
  EXPECT_LT(parts[CharacterVisual::kBag].position.z, body.position.z);  // the bag is on the back
  EXPECT_GT(parts[CharacterVisual::kLeftEye].position.z, head.position.z);  // the face looks along +z
  EXPECT_LT(parts[CharacterVisual::kLeftArm].position.x, 0.0f);
  EXPECT_GT(parts[CharacterVisual::kRightArm].position.x, 0.0f);
}

TEST_F(CharacterPoses, EachPoseMovesTheRightLimbs) {
  // Walking: legs swing opposite ways, and the body bobs over the cycle.
  float quarter = 0.25f * 2 * kPi / 9.0f;
  EXPECT_GT(part(CharacterPose::Walk, quarter, CharacterVisual::kLeftLeg).position.z, 0.05f);
  EXPECT_LT(part(CharacterPose::Walk, quarter, CharacterVisual::kRightLeg).position.z, -0.05f);
  EXPECT_GT(part(CharacterPose::Walk, quarter, CharacterVisual::kHead).position.y,
            part(CharacterPose::Walk, 0, CharacterVisual::kHead).position.y);
  // Knocked down: on its back a moment later, head low and behind the feet.
  auto down = part(CharacterPose::KnockedDown, 1.0f, CharacterVisual::kHead);
  EXPECT_LT(down.position.y, 0.6f);
  EXPECT_LT(down.position.z, -0.8f);
  // Kick: the right foot swings well in front at the height of the swing.
  EXPECT_GT(part(CharacterPose::Kick, 0.3f, CharacterVisual::kRightLeg).position.z, 0.2f);
  EXPECT_NEAR(part(CharacterPose::Kick, 0.3f, CharacterVisual::kLeftLeg).position.z, 0.0f, 0.05f);
  // Dance: spins about y, so the face points elsewhere a moment later, at the same height.
  auto e0 = part(CharacterPose::Dance, 0, CharacterVisual::kLeftEye), e1 = part(CharacterPose::Dance, 0.3f, CharacterVisual::kLeftEye);
  EXPECT_GT((Vector3{e0.position.x, 0, e0.position.z} - Vector3{e1.position.x, 0, e1.position.z}).magnitude(), 0.1f);
  // Slide: crouched lower than standing.
  EXPECT_LT(part(CharacterPose::Slide, 0.2f, CharacterVisual::kHead).position.y, part(CharacterPose::Stand, 0.2f, CharacterVisual::kHead).position.y - 0.1f);
}

TEST_F(CharacterPoses, HiddenBagAndHatKeepTheirSlots) {
  cv->showBag = false;
  cv->showHat = false;
  auto parts = cv->parts();
  ASSERT_EQ(parts.size(), size_t(CharacterVisual::kPartCount));
  EXPECT_EQ(parts[CharacterVisual::kBag].scale, Vector3{});
  EXPECT_EQ(parts[CharacterVisual::kHat].scale, Vector3{});
  EXPECT_NE(parts[CharacterVisual::kHead].scale, Vector3{});
}

TEST_F(CharacterPoses, NamesMapOntoPoses) {
  struct { const char* name; CharacterPose pose; } cases[] = {
      {"Walk", CharacterPose::Walk},         {"walk", CharacterPose::Walk},   {"KnockedDown", CharacterPose::KnockedDown},
      {"slide", CharacterPose::Slide},       {"Kick", CharacterPose::Kick},   {"Dance", CharacterPose::Dance},
      {"Run", CharacterPose::Run},           {"Fall", CharacterPose::Fall},   {"Stand", CharacterPose::Stand},
      {"no such state", CharacterPose::Stand}, {"", CharacterPose::Stand}};
  for (auto& c : cases) EXPECT_EQ(CharacterVisual::poseFromName(c.name), c.pose) << c.name;
  for (int p = 0; p <= int(CharacterPose::Fall); ++p)
    EXPECT_EQ(CharacterVisual::poseFromName(CharacterVisual::poseName(CharacterPose(p))), CharacterPose(p));
}

TEST_F(CharacterPoses, PoseTimeRestartsWhenThePoseFieldChanges) {
  engine.frame(0.5f);
  engine.frame(0.05f);
  EXPECT_GT(cv->poseTime, 0.0f);
  cv->pose = CharacterPose::Kick;  // as an animator writes it
  engine.frame(0.05f);
  EXPECT_NEAR(cv->poseTime, 0.05f, 1e-5f);
  cv->setPose(CharacterPose::Kick);  // the same pose again does not restart
  engine.frame(0.05f);
  EXPECT_NEAR(cv->poseTime, 0.10f, 1e-5f);
}

// ---- particles ----------------------------------------------------------------------------

TEST(Particles, BurstsLiveTheirLifetimeAndAreRepeatable) {
  Log::setQuiet(true);
  auto run = [] {
    Engine engine;
    Particles::burst({1, 2, 3}, Color::white(), 30, 4.0f, 1.0f);
    Particles& ps = engine.system<Particles>();
    EXPECT_EQ(ps.aliveCount(), 30);
    engine.frame(0.1f);
    EXPECT_EQ(ps.aliveCount(), 30);  // nobody dies before 60 % of the lifetime
    std::vector<Vector3> at;
    for (const Particle& p : ps.live()) at.push_back(p.position);
    for (int i = 0; i < 12; ++i) engine.frame(0.1f);
    EXPECT_EQ(ps.aliveCount(), 0);
    return at;
  };
  EXPECT_EQ(run(), run());
}

TEST(Particles, BadBurstsAreRefusedOrCut) {
  Log::setQuiet(true);
  Engine engine;
  Particles& ps = engine.system<Particles>();
  int errors = Log::errorCount();
  ps.spawn({std::nanf(""), 0, 0}, Color::white(), 10, 1, 1);
  EXPECT_EQ(Log::errorCount(), errors + 1);
  ps.spawn({}, Color::white(), -5, 1, 1);
  ps.spawn({}, Color::white(), 5, 1, 0);
  EXPECT_EQ(ps.aliveCount(), 0);
  ps.spawn({}, Color::white(), Particles::kMaxParticles + 50, 1, 1);
  EXPECT_EQ(ps.aliveCount(), Particles::kMaxParticles);
}

// ---- the render world ---------------------------------------------------------------------

TEST(RenderWorld, ListsOnlyLiveComponents) {
  Log::setQuiet(true);
  Engine engine;
  RenderWorld& w = RenderWorld::current();
  GameObject* a = GameObject::create("A");
  auto* mr = a->AddComponent<MeshRenderer>();
  a->AddComponent<Billboard>();
  a->AddComponent<TrailPoints>();
  a->AddComponent<CharacterVisual>();
  EXPECT_EQ(w.meshes().size(), 1u);
  EXPECT_EQ(w.billboards().size(), 1u);
  EXPECT_EQ(w.trails().size(), 1u);
  EXPECT_EQ(w.characters().size(), 1u);
  GameObject* copy = Instantiate(a);
  EXPECT_EQ(w.meshes().size(), 2u);
  a->SetActive(false);
  EXPECT_EQ(w.meshes().size(), 1u);
  EXPECT_EQ(w.meshes()[0], copy->GetComponent<MeshRenderer>());
  a->SetActive(true);
  mr->setEnabled(false);
  EXPECT_EQ(w.meshes().size(), 1u);
  Destroy(copy);
  engine.frame(0.016f);
  EXPECT_TRUE(w.meshes().empty());
  EXPECT_EQ(w.characters().size(), 1u);
}

TEST(TrailPoints, RecordsAsTheObjectMovesAndKeepsTheNewest) {
  Log::setQuiet(true);
  Engine engine;
  GameObject* g = GameObject::create("Ball");
  auto* trail = g->AddComponent<TrailPoints>();
  trail->maxPoints = 5;
  trail->minDistance = 0.5f;
  for (int i = 0; i < 20; ++i) {
    g->transform()->localPosition = {0, 0, float(i) * 0.3f};
    engine.frame(0.016f);
  }
  ASSERT_EQ(trail->points.size(), 5u);
  for (size_t i = 1; i < trail->points.size(); ++i)
    EXPECT_GE(trail->points[i].z - trail->points[i - 1].z, 0.5f - 1e-4f);
  EXPECT_NEAR(trail->points.back().z, 5.7f, 0.31f);
  EXPECT_NEAR(trail->points.back().y, trail->groundOffset, 1e-6f);
  trail->maxPoints = 0;  // a cap of nothing still keeps a drawable tail, never an endless one
  for (int i = 0; i < 10; ++i) trail->addPoint({0, 0, float(i)});
  EXPECT_EQ(trail->points.size(), 2u);
}

// The plain a view's floor is: the highest live one below the eye. A mode's spare layouts
// wait inactive with their own plains, and a plain above the eye is no floor.
TEST(GroundPlane, TheFloorIsTheHighestLivePlainBelowTheEye) {
  Log::setQuiet(true);
  Engine engine;
  RenderWorld::install();
  RenderWorld& w = RenderWorld::current();
  EXPECT_EQ(w.groundUnder(10), -std::numeric_limits<float>::infinity());
  auto plain = [](const char* name, float y) {
    GameObject* g = GameObject::create(name);
    g->transform()->localPosition = {0, y, 0};
    g->AddComponent<GroundPlane>();
    return g;
  };
  plain("Low", -20);
  GameObject* high = plain("High", -14);
  GameObject* spare = plain("Spare layout", -5);
  spare->SetActive(false);
  plain("Above", 30);
  struct Case {
    float eye, floor;
  };
  for (Case c : {Case{10, -14}, Case{-16, -20}, Case{-30, -std::numeric_limits<float>::infinity()}}) {
    SCOPED_TRACE(c.eye);
    EXPECT_EQ(w.groundUnder(c.eye), c.floor);
  }
  spare->SetActive(true);
  EXPECT_EQ(w.groundUnder(10), -5.0f);
  Destroy(high);
  spare->SetActive(false);
  engine.frame(0.016f);
  EXPECT_EQ(w.groundUnder(10), -20.0f);
}

// The ribbon a trail is drawn as: sections shared by neighbouring segments, so a turn shows
// neither a gap on its outside nor doubled snow on its inside, the width kept through every
// joint and a hairpin's mitre held short instead of shooting off across the course.
TEST(TrailPoints, RibbonKeepsItsWidthThroughTurnsWithoutGapsOrSpikes) {
  Log::setQuiet(true);
  Engine engine;
  auto* trail = GameObject::create("Ball")->AddComponent<TrailPoints>();
  trail->width = 0.8f;
  const float half = 0.4f;
  struct Case {
    const char* name;
    std::vector<Vector3> points;
    size_t sections;
    float widestHalf;  // the longest half section expected at a joint
  };
  const std::vector<Case> cases = {
      {"straight", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}, 4, half},
      {"right angle", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 2}, {2, 0, 2}}, 5, half * std::sqrt(2.0f)},
      {"hairpin", {{0, 0, 0}, {0, 0, 2}, {0.05f, 0, 0}}, 3, 2 * half},
      {"standing still and climbing", {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0.5f, 1}, {0, 0, 2}}, 3, half},
      {"only climbing", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, 0, 0},
      {"one point", {{0, 0, 0}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trail->points = c.points;
    const std::vector<RibbonEdge> r = trail->ribbon();
    ASSERT_EQ(r.size(), c.sections);
    float widest = 0;
    for (size_t i = 0; i < r.size(); ++i) {
      Vector3 mid = (r[i].left + r[i].right) * 0.5f;
      float h = Vector3::Distance(r[i].left, r[i].right) * 0.5f;
      widest = std::max(widest, h);
      EXPECT_GE(h, half - 1e-4f);  // never narrower than the ribbon
      EXPECT_NEAR(r[i].left.y, mid.y, 1e-5f);  // flat on the ground
      if (i + 1 < r.size()) {
        // Seen along the way, the right edge lies to the right: the quads never turn over.
        Vector3 d = (r[i + 1].left + r[i + 1].right) * 0.5f - mid;
        Vector3 toRight = r[i].right - r[i].left;
        EXPECT_GT(d.z * toRight.x - d.x * toRight.z, 0.0f) << "section " << i;
      }
    }
    EXPECT_NEAR(widest, c.widestHalf, 1e-3f);
    if (!r.empty()) {
      EXPECT_EQ(r.front().fade, 0.0f);  // the tail's end fades out
      EXPECT_EQ(r.back().fade, 1.0f);
    }
  }
}

}  // namespace
}  // namespace flurry
