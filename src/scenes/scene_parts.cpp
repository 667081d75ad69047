/*
 * Creates the objects a scene is laid out from: node makes a named object at a parent-local
 * position, and block builds on node, adding a local scale and a mesh renderer.
 */
#include "scenes/scene_parts.h"

#include "platform/mesh_renderer.h"

namespace flurry::scenes {

GameObject* node(const std::string& name, Transform* parent, Vector3 pos) {
  GameObject* g = GameObject::create(name, parent);
  g->transform()->localPosition = pos;
  return g;
}

GameObject* block(const std::string& name, Transform* parent, Vector3 pos, Vector3 scale, Color c, PrimitiveShape shape,
                  float shading) {
  GameObject* g = node(name, parent, pos);
  g->transform()->localScale = scale;
  auto* r = g->AddComponent<MeshRenderer>();
  r->shape = shape;
  r->material.color = c;
  r->material.shading = shading;
  return g;
}

}  // namespace flurry::scenes
