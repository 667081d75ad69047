// The renderer's matrices: a left-handed world must reach GL's clip space unmirrored, and the
// frustum test must keep what the camera sees. A slip here makes the whole scene vanish.
#include <gtest/gtest.h>

#include "app/gl_math.h"

namespace flurry::app {
namespace {

Vector3 toNdc(const Mat4& m, Vector3 p) {
  float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
  float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
  float z = m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3);
  float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
  return {x / w, y / w, z / w};
}

TEST(GlMath, ViewProjectionKeepsRightUpAndDepthOrder) {
  // A camera at (0, 5, −10) turned to look along +z, tilted down 20°.
  Quaternion rot = Quaternion::Euler(20, 0, 0);
  Vector3 eye{0, 5, -10};
  Mat4 vp = Mat4::projection(60, 9.0f / 16.0f, 0.3f, 100) * Mat4::view(eye, rot);
  Vector3 ahead = eye + rot * Vector3{0, 0, 10};
  Vector3 c = toNdc(vp, ahead);
  EXPECT_NEAR(c.x, 0, 1e-4f);
  EXPECT_NEAR(c.y, 0, 1e-4f);
  EXPECT_GT(toNdc(vp, ahead + rot * Vector3{1, 0, 0}).x, 0.0f);  // world right is screen right
  EXPECT_GT(toNdc(vp, ahead + rot * Vector3{0, 1, 0}).y, 0.0f);  // world up is screen up
  EXPECT_LT(toNdc(vp, eye + rot * Vector3{0, 0, 5}).z, toNdc(vp, eye + rot * Vector3{0, 0, 50}).z);
  EXPECT_NEAR(toNdc(vp, eye + rot * Vector3{0, 0, 0.3f}).z, -1.0f, 1e-3f);
  EXPECT_NEAR(toNdc(vp, eye + rot * Vector3{0, 0, 100}).z, 1.0f, 1e-3f);
}

TEST(GlMath, FrustumKeepsWhatTheCameraSees) {
  Vector3 eye{0, 2, 0};
  Mat4 vp = Mat4::projection(60, 1.0f, 0.3f, 100) * Mat4::view(eye, Quaternion::identity());
  Frustum f(vp);
  struct { Vector3 c; float r; bool visible; } cases[] = {
      {{0, 2, 10}, 0.5f, true},     // straight ahead
      {{0, 2, -10}, 0.5f, false},   // behind
      {{0, 2, 150}, 1.0f, false},   // past the far plane
      {{30, 2, 10}, 1.0f, false},   // far off to the side
      {{6.3f, 2, 10}, 1.0f, true},  // just off the side but its radius reaches in
      {{0, 2, 0}, 0.1f, false},     // inside the near plane
  };
  for (auto& k : cases) EXPECT_EQ(f.sphereVisible(k.c, k.r), k.visible) << k.c.x << "," << k.c.y << "," << k.c.z;
}

TEST(GlMath, TrsPlacesScaledRotatedPoints) {
  Mat4 m = Mat4::trs({1, 2, 3}, Quaternion::AngleAxis(90, Vector3::up()), {2, 1, 1});
  Vector3 p = m.transformPoint({1, 0, 0});  // x scaled by 2, then turned 90° about y: onto −z
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
  EXPECT_NEAR(p.z, 1, 1e-5f);
  Mat4 v = Mat4::view({1, 2, 3}, Quaternion::AngleAxis(90, Vector3::up()));
  Vector3 back = (v * m).transformPoint({1, 0, 0});
  EXPECT_NEAR(back.x, 2, 1e-5f);
  EXPECT_NEAR(back.z, 0, 1e-5f);
}

}  // namespace
}  // namespace flurry::app
