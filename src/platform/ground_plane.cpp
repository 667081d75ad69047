#include "platform/ground_plane.h"

#include <algorithm>
#include <limits>

#include "platform/engine.h"
#include "platform/render_world.h"
#include "platform/transform.h"

namespace flurry {

float GroundPlane::height() const { return transform()->position().y; }

float RenderWorld::groundUnder(float eyeY) const {
  float best = -std::numeric_limits<float>::infinity();
  for (const GroundPlane* g : grounds_)
    if (g->height() < eyeY) best = std::max(best, g->height());
  return best;
}

void GroundPlane::OnEnable() { Engine::current().system<RenderWorld>().add(this); }
void GroundPlane::OnDisable() {
  if (auto* w = Engine::current().findSystem<RenderWorld>()) w->remove(this);
}

}  // namespace flurry
