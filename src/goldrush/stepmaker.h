#pragma once
// The step finder, a child of the runner a little ahead of its feet: each frame it looks
// straight down for an unbuilt step ("EmptyStep") and, while the runner carries a battery,
// builds the next step of that step's path with one.
#include <vector>

#include "platform/mesh_renderer.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace flurry {

class PlayerCont;

class stepmaker final : public Component {
 public:
  /// The runner, set with the scene.
  Ref<PlayerCont> player;
  /// Scene references the step finder does not use.
  Ref<GameObject> playerMat, bag;
  std::vector<Ref<Collider>> c1;
  /// Result of the last downward ray.
  RaycastHit hit;
  /// The step under the finder at the last hit.
  Ref<MeshRenderer> meshRenderer;
  /// Longest look down, units.
  float rayLength = 5.0f;

  /// Looks for a step to build.
  void Update() override;
};

}  // namespace flurry
