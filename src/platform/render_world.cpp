#include "platform/render_world.h"

#include "platform/camera_brain.h"

#include "platform/particles.h"

namespace flurry {

void RenderWorld::install() {
  Engine::current().system<RenderWorld>();
  Engine::current().system<Particles>();
}

void RenderWorld::takeViewFromCameras() {
  CameraBrain* brain = Engine::current().findSystem<CameraBrain>();
  if (!brain || !brain->activeCamera()) return;
  const CameraView& v = brain->view();
  view.position = v.position;
  view.rotation = v.rotation;
  view.fieldOfView = v.fieldOfView;
}

}  // namespace flurry
