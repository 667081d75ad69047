/*
 * Keeps the plane in the render world's list while it is enabled; leaving does nothing when no
 * render world is found.
 */
#include "platform/ground_plane.h"

#include "platform/engine.h"
#include "platform/render_world.h"
#include "platform/transform.h"

namespace flurry {

float GroundPlane::height() const { return transform()->position().y; }

void GroundPlane::OnEnable() { Engine::current().system<RenderWorld>().add(this); }
void GroundPlane::OnDisable() {
  if (auto* w = Engine::current().findSystem<RenderWorld>()) w->remove(this);
}

}  // namespace flurry
