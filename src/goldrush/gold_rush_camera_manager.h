#pragma once
// Pulls the Gold Rush follow camera back and up as the runner's pile grows: at half the carry
// limit the offset is 10 units further back and 5 higher than the scene set it.
#include "platform/follow_camera.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace flurry {

class PlayerCont;

class GoldRushCameraManager final : public Component {
 public:
  /// The follow camera on this object.
  Ref<FollowCamera> m_Camera;
  /// The runner, set with the scene.
  Ref<PlayerCont> player;
  /// The scene's offset y and z, read once.
  float defaultY = 0.0f, defaultZ = 0.0f;
  /// Offset targets and the pile ratio, computed every frame.
  float y = 0.0f, z = 0.0f, getValue = 0.0f;

  /// Takes the camera and its offset.
  void setPlayer();
  /// Eases the offset towards the pile's targets.
  void LateUpdate() override;
};

}  // namespace flurry
