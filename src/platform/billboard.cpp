/*
 * Keeps the tag listed in the render world while it is enabled.
 */
#include "platform/billboard.h"

#include "platform/hasher.h"

#include "platform/engine.h"
#include "platform/render_world.h"
#include "platform/transform.h"

namespace flurry {

// The offset is not rotated with the object, so a turning racer's tag stays put above it.
Vector3 Billboard::anchor() const { return transform()->position() + offset; }
void Billboard::OnEnable() { Engine::current().system<RenderWorld>().add(this); }
void Billboard::OnDisable() {
  if (auto* w = Engine::current().findSystem<RenderWorld>()) w->remove(this);
}

void Billboard::hashState(Hasher& h) const {
  h.add(text);
  h.add(visible);
}

}  // namespace flurry
