#pragma once
// Column-major 4×4 matrices for the GL renderers. Left-handed world (y up, z forward); the
// projection maps the view's +z into GL's clip space without a mirror.
#include <cmath>

#include "platform/math.h"

namespace flurry::app {

/// A 4×4 matrix, column-major as GL takes it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  /// Element by row and column.
  float& at(int row, int col) { return m[col * 4 + row]; }
  /// Element by row and column.
  float at(int row, int col) const { return m[col * 4 + row]; }

  /// This transform after `o`.
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int rr = 0; rr < 4; ++rr) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
        r.at(rr, c) = s;
      }
    return r;
  }
  /// Applies the affine part to a point.
  Vector3 transformPoint(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }

  /// Translation × rotation × scale.
  static Mat4 trs(Vector3 t, Quaternion q, Vector3 s) {
    Mat4 r;
    Vector3 x = q * Vector3{1, 0, 0}, y = q * Vector3{0, 1, 0}, z = q * Vector3{0, 0, 1};
    x *= s.x, y *= s.y, z *= s.z;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
    return r;
  }
  /// The inverse of a camera's placement (no scale).
  static Mat4 view(Vector3 eye, Quaternion q) {
    Mat4 r;
    Vector3 x = q * Vector3{1, 0, 0}, y = q * Vector3{0, 1, 0}, z = q * Vector3{0, 0, 1};
    r.at(0, 0) = x.x, r.at(0, 1) = x.y, r.at(0, 2) = x.z, r.at(0, 3) = -Vector3::Dot(x, eye);
    r.at(1, 0) = y.x, r.at(1, 1) = y.y, r.at(1, 2) = y.z, r.at(1, 3) = -Vector3::Dot(y, eye);
    r.at(2, 0) = z.x, r.at(2, 1) = z.y, r.at(2, 2) = z.z, r.at(2, 3) = -Vector3::Dot(z, eye);
    return r;
  }
  /// Projection for a view looking along +z; fov vertical in degrees.
  static Mat4 projection(float fovDeg, float widthOverHeight, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovDeg * kDeg2Rad * 0.5f);
    r.m[0] = t / widthOverHeight;
    r.m[5] = t;
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2 * f * n / (f - n);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
  }
};

/// The six planes of a view-projection's frustum, for sphere culling.
struct Frustum {
  float p[6][4];  ///< plane normals point inwards, unit length
  /// From a view-projection matrix.
  explicit Frustum(const Mat4& vp) {
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float* pl = p[i * 2 + s];
        float sign = s == 0 ? 1.0f : -1.0f;
        for (int c = 0; c < 4; ++c) pl[c] = vp.at(3, c) + sign * vp.at(i, c);
        float len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
        if (len > 1e-9f)
          for (int c = 0; c < 4; ++c) pl[c] /= len;
      }
  }
  /// False only when the sphere lies wholly outside one plane.
  bool sphereVisible(Vector3 c, float r) const {
    for (auto& pl : p)
      if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) return false;
    return true;
  }
};

}  // namespace flurry::app
