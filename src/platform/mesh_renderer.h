#pragma once
// Draws a primitive mesh with a coloured material at its object's transform.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/mesh.h"

namespace flurry {

/// What a surface looks like: a colour (its alpha below 1 makes it see-through) and how much
/// the light shapes it.
struct Material {
  Color color{0.9f, 0.9f, 0.95f, 1.0f};  ///< base colour; alpha < 1 is drawn blended
  float shading = 1.0f;                  ///< 1: fully lit; 0: flat colour (flags, glowing bits)
  bool operator==(const Material&) const = default;
};

/// Draws `shape` with `material` at the object's transform while active and enabled.
class MeshRenderer : public Component {
 public:
  PrimitiveShape shape = PrimitiveShape::Box;  ///< which primitive to draw
  Material material;                           ///< the object's own material (a copy per renderer)
  bool visible = true;                         ///< off: not drawn, the object still works
  bool castShadow = false;                     ///< draws a soft blob shadow on the ground below

  /// Radius of a sphere around the mesh at scale 1, for culling.
  static float boundingRadius(PrimitiveShape s);

  /// Joins the render world's list of things to draw.
  void OnEnable() override;
  /// Leaves it.
  void OnDisable() override;
};

}  // namespace flurry
