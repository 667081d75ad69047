#include "platform/trail_points.h"

#include "platform/engine.h"
#include "platform/render_world.h"
#include "platform/transform.h"

namespace flurry {

void TrailPoints::addPoint(Vector3 p) {
  points.push_back(p);
  if (maxPoints > 0 && int(points.size()) > maxPoints)
    points.erase(points.begin(), points.begin() + (int(points.size()) - maxPoints));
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
