#include "platform/trail_points.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/render_world.h"
#include "platform/transform.h"

namespace flurry {

void TrailPoints::addPoint(Vector3 p) {
  points.push_back(p);
  // A trail always has a tail end: a cap below 2 would keep nothing worth drawing, and no cap
  // at all would grow for the whole race.
  const int cap = std::max(2, maxPoints);
  if (int(points.size()) > cap) points.erase(points.begin(), points.begin() + (int(points.size()) - cap));
}

void TrailPoints::LateUpdate() {
  if (!autoRecord) return;
  Vector3 p = transform()->position();
  p.y += groundOffset;
  if (points.empty() || (points.back() - p).sqrMagnitude() >= minDistance * minDistance) addPoint(p);
}

std::vector<RibbonEdge> TrailPoints::ribbon() const {
  std::vector<RibbonEdge> out;
  if (points.size() < 2) return out;
  // The points that move on from the one before, seen from above; each keeps its index so the
  // tail's fade runs over the trail as recorded.
  std::vector<size_t> kept{0};
  for (size_t i = 1; i < points.size(); ++i) {
    Vector3 d = points[i] - points[kept.back()];
    if (d.x * d.x + d.z * d.z >= 1e-8f) kept.push_back(i);
  }
  if (kept.size() < 2) return out;
  const float half = width * 0.5f;
  const float n = float(points.size());
  auto across = [&](size_t a, size_t b) {  // unit normal of the segment a→b, to its right
    Vector3 d = points[b] - points[a];
    d.y = 0;
    return Vector3::Cross(Vector3::up(), d).normalized();
  };
  out.reserve(kept.size());
  for (size_t k = 0; k < kept.size(); ++k) {
    Vector3 side;
    if (k == 0) side = across(kept[0], kept[1]) * half;
    else if (k + 1 == kept.size()) side = across(kept[k - 1], kept[k]) * half;
    else {
      // The mitre: along the mean of the two normals, long enough that both edges keep their
      // width; a hairpin would make it endless, so it stops at twice the half width.
      Vector3 a = across(kept[k - 1], kept[k]), b = across(kept[k], kept[k + 1]);
      Vector3 m = a + b;
      float len = m.magnitude();
      if (len < 1e-4f) m = a, len = 1;
      m = m * (1.0f / len);
      float cosHalf = std::max(Vector3::Dot(m, a), 0.5f);
      side = m * (half / cosHalf);
    }
    const Vector3 p = points[kept[k]];
    out.push_back({p + side, p - side, std::min(1.0f, float(kept[k]) / (0.2f * n))});
  }
  return out;
}

void TrailPoints::OnEnable() { Engine::current().system<RenderWorld>().add(this); }
void TrailPoints::OnDisable() {
  if (auto* w = Engine::current().findSystem<RenderWorld>()) w->remove(this);
}

}  // namespace flurry
