/*
 * Enters the camera with the brain on enable, keeping the number addCamera returns as its shown
 * order, and withdraws it on disable.
 */
#include "platform/virtual_camera.h"

#include "platform/camera_brain.h"
#include "platform/engine.h"

namespace flurry {

void VirtualCamera::OnEnable() {
  if (!Engine::hasCurrent()) return;
  shownOrder_ = Engine::current().system<CameraBrain>().addCamera(this);
}

void VirtualCamera::OnDisable() {
  shownOrder_ = 0;
  if (Engine::hasCurrent())
    if (auto* brain = Engine::current().findSystem<CameraBrain>()) brain->removeCamera(this);
}

}  // namespace flurry
