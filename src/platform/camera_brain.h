#pragma once
// Chooses the camera the player looks through and blends between choices. The renderer reads
// view() once a frame.
#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/ref.h"
#include "platform/virtual_camera.h"

namespace flurry {

class CameraBrain final : public EngineSystem {
 public:
  /// Seconds of unscaled time a change of camera takes (0: cut). Unscaled, so a change made
  /// while the game is frozen (a result panel) still completes.
  float blendTime = 0.5f;

  /// After the game's LateUpdate, so the cameras see where everything ended up this frame.
  int order() const override { return 50; }
  void afterLateUpdate(float dt) override;

  /// The view to draw: the chosen camera's, mid-blend a mix, or a default view without cameras.
  const CameraView& view() const { return view_; }
  /// The camera looked through; null when none is shown.
  VirtualCamera* activeCamera() const { return active_.get(); }
  /// True while a change of camera is being blended.
  bool isBlending() const { return blendLeft_ > 0.0f; }
  /// The next change of camera (or the current blend) finishes at once.
  void cut() { cutNext_ = true; }

  // Used by VirtualCamera.
  std::uint64_t addCamera(VirtualCamera* c);
  void removeCamera(VirtualCamera* c);

 private:
  std::vector<Ref<VirtualCamera>> cameras_;
  Ref<VirtualCamera> active_;
  CameraView view_;
  CameraView blendFrom_;
  float blendLeft_ = 0.0f;
  bool cutNext_ = false;
  std::uint64_t shownCounter_ = 0;
};

}  // namespace flurry
