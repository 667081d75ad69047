#pragma once
// Flowing water: the surface's texture offset runs to (-1, -1) over 10 s, starting again each
// time. Without textures the offset ripples the surface's colour instead.
#include "platform/math.h"
#include "platform/mesh_renderer.h"
#include "platform/object.h"

namespace flurry {

class WaterTween : public Component {
 public:
  /// The water's surface; null: the renderer on this object.
  Ref<MeshRenderer> surface;
  /// The texture offset now, (0, 0) to (-1, -1).
  Vector2 offset{};

  /// Starts the endless offset loop.
  void Start() override;

 private:
  Color base_{};
};

}  // namespace flurry
