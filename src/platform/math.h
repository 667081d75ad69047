/*
 * Provides plain value types whose operations return new values, apart from Vector3's compound
 * assignments. Quaternions are built from half angles, combined with * and applied to vectors with
 * *, and that path expects unit length. The interpolation helpers clamp t to 0..1 unless their
 * name says otherwise. Degenerate input, such as a vector too short to normalize, mostly gets a
 * fixed result instead of a division by zero.
 */
#pragma once
// Small value types of the engine layer: vectors, quaternions, colours and scalar helpers.
// Left-handed, y up, z forward, angles in degrees where the game's numbers use them.
#include <algorithm>
#include <cmath>

namespace flurry {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  // Exact comparison of each component; a NaN makes it false even against itself.
  constexpr bool operator==(const Vector2&) const = default;
  /// Euclidean length.
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root; compare it with a squared limit.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;

  /// Euclidean length.
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  /// Unit vector in the same direction; zero stays zero.
  Vector3 normalized() const {
    float m = magnitude();
    // Lengths up to 1e-6 count as zero, so callers such as LookRotation() can test the result for
    // zero.
    return m > 1e-6f ? *this / m : Vector3{};
  }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  // For non-zero vectors, positive below 90 degrees between them, zero at a right angle and
  // negative beyond.
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Swapping the arguments negates the result. Right cross up gives forward, and parallel vectors
  // give zero.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  /// Unclamped-free linear interpolation: t is clamped to 0..1.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
  // t may run past the ends: from 0 to 10, t = 1.5 gives 15.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  /// Moves `current` towards `target` by at most `maxDelta` units.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // Returning target itself makes the arrival exact, without overshoot. The second test matters
    // when maxDelta is negative: the first cannot hold then, and d / m could divide by zero.
    if (m <= maxDelta || m < 1e-9f) return target;
    return current + d / m * maxDelta;
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  /// The smaller (larger) of each component.
  static constexpr Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// A rotation stored as axis times sin(half angle) in x, y, z and cos(half angle) in w. The default
// is the identity, not all zeros.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Compares components, so q and -q are unequal here although they are the same rotation; Angle()
  // returns about 0 for such a pair.
  constexpr bool operator==(const Quaternion&) const = default;

  static constexpr Quaternion identity() { return {}; }
  /// Rotation of `degrees` about `axis` (any length).
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // The half angle is what a quaternion stores: 90 degrees about y gives (0, 0.707, 0, 0.707).
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  /// Euler angles in degrees, applied z, then x, then y (the engine convention the game assumes).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts on a vector first, so the product reads in reverse order of
    // application.
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
           AngleAxis(zDeg, Vector3::forward());
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  /// Rotation whose forward (z) looks along `forward`, with `up` kept as close as it can.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  /// Spherical interpolation, t clamped to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  /// Angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  /// Rotates from `from` towards `to` by at most `maxDegrees`.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

  // a * b rotates by b first and then by a; the order matters.
  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Gives the same result as q * v * inverse with two cross products, for a unit quaternion. With
  // 90 degrees about y and v = (0,0,1): t = (1.414,0,0), t * w = (1,0,0), the last cross is
  // (0,0,-1), and the sum is (1,0,0).
  Vector3 operator*(Vector3 v) const {
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  // Negating x, y and z inverts the rotation only at unit length.
  constexpr Quaternion inverse() const { return {-x, -y, -z, w}; }
  Quaternion normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A near-zero quaternion becomes the identity, so the result is still a usable rotation.
    return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : Quaternion{};
  }
  /// Euler angles in degrees (0..360), inverse of Euler().
  Vector3 eulerAngles() const;
};

// Defaults to opaque white. Channels are meant as 0..1 but are not clamped.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Blends alpha separately from the colour, so halfway from white() to clear() is grey at half
  // alpha, not white.
  static Color Lerp(Color p, Color q, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
  /// From 0xRRGGBB.
  static constexpr Color hex(unsigned rgb, float alpha = 1.0f) {
    // 0xFF8000 gives r = 1, g = 128 / 255 = 0.502, b = 0. Bits above the lowest 24 are ignored.
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

namespace Mathf {
// lo must not be greater than hi; std::clamp is undefined otherwise.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Also works when a is above b: a = 10, b = 0, v = 7.5 gives -2.5 / -10 = 0.25.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// The last step lands exactly: from 0 to 10 by 3 gives 3, 6, 9, 10.
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
/// Smallest difference between two angles in degrees (-180..180].
inline float DeltaAngle(float a, float b) {
  // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
  // -340, then 20.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
// The tolerance grows with the values but has a floor: 1e-5 up to size 1, 0.01 at 1000.
inline bool Approximately(float a, float b) { return std::fabs(a - b) < 1e-5f * std::max({1.0f, std::fabs(a), std::fabs(b)}); }
}  // namespace Mathf

}  // namespace flurry
