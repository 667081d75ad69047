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

void TrailPoints::OnEnable() { Engine::current().system<RenderWorld>().add(this); }
void TrailPoints::OnDisable() {
  if (auto* w = Engine::current().findSystem<RenderWorld>()) w->remove(this);
}

}  // namespace flurry
