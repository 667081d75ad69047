#pragma once
// The two pieces every scene builder lays its objects out with: an empty node at a local
// position, and a drawn primitive block with its local position, scale and colour.
#include <string>

#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/object.h"

namespace flurry::scenes {

/// An empty object under `parent` (null: a root of the active scene) at local `pos`.
GameObject* node(const std::string& name, Transform* parent, Vector3 pos = {});
/// A node drawn as `shape` in colour `c`, scaled to `scale`; `shading` 1 is fully lit.
GameObject* block(const std::string& name, Transform* parent, Vector3 pos, Vector3 scale, Color c,
                  PrimitiveShape shape = PrimitiveShape::Box, float shading = 1.0f);

}  // namespace flurry::scenes
