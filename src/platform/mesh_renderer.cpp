/*
 * Registers renderers with the render world as they are enabled and disabled, and supplies culling
 * radii.
 */
#include "platform/mesh_renderer.h"

#include "platform/engine.h"
#include "platform/render_world.h"

namespace flurry {

float MeshRenderer::boundingRadius(PrimitiveShape s) {
  switch (s) {
    case PrimitiveShape::Box:
    case PrimitiveShape::OpenBox: return 0.8661f;
    case PrimitiveShape::Sphere: return 0.5f;
    case PrimitiveShape::Capsule:
    case PrimitiveShape::Cylinder: return 1.12f;
    case PrimitiveShape::Plane: return 0.7072f;
    // Measured from the origin, not the wedge's middle: the top corner (0.5, 1, 0.5) lies √1.5 ≈
    // 1.225 away, rounded up.
    case PrimitiveShape::Wedge: return 1.23f;
    default: return 1.0f;
  }
}

void MeshRenderer::OnEnable() { Engine::current().system<RenderWorld>().add(this); }
void MeshRenderer::OnDisable() {
  // Without a render world there is no list to leave.
  if (auto* w = Engine::current().findSystem<RenderWorld>()) w->remove(this);
}

}  // namespace flurry
