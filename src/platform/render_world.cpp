/*
 * Finds the ground below an eye height and copies the shown camera's pose into the view; install
 * creates the two systems these drawings rest on.
 */
#include "platform/render_world.h"

#include <limits>

#include "platform/camera_brain.h"
#include "platform/ground_plane.h"
#include "platform/particles.h"

namespace flurry {

void RenderWorld::install() {
  Engine::current().system<RenderWorld>();
  Engine::current().system<Particles>();
}

float RenderWorld::groundUnder(float eyeY) const {
  float best = -std::numeric_limits<float>::infinity();
  // The comparison is strict: with plains at 0 and 3, an eye at 3 gets 0.
  for (const GroundPlane* g : grounds_)
    if (g->height() < eyeY) best = std::max(best, g->height());
  return best;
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
