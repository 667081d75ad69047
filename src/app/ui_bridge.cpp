/*
 * Brackets an engine frame so that UI layout and drawing agree on screen size and camera. The
 * first call installs a projector that keeps a pointer to the world and reads its view at each
 * projection, so the world must outlive it. The second appends the UI's quads after those already
 * listed.
 */
#include "app/ui_bridge.h"

#include <cmath>

#include "platform/canvas.h"
#include "platform/render_world.h"
#include "platform/ui_system.h"

namespace flurry {

void beginUiFrame(RenderWorld& world) {
  Canvas::setScreenSize(std::max(1, world.screenWidth), std::max(1, world.screenHeight));
  world.ui.clear();
  RenderWorld* w = &world;
  // The same pinhole camera the renderer draws with: vertical field of view over the height.
  Canvas::setWorldProjector([w](Vector3 p, Canvas::WorldPoint& out) {
    const RenderView& v = w->view;
    Vector3 c = v.rotation.inverse() * (p - v.position);
    if (c.z <= v.nearClip || c.z >= v.farClip) return false;
    float halfH = float(std::max(1, w->screenHeight)) * 0.5f;
    // Focal length in pixels: height 1080 and a 60 degree field give 540 / tan(30°), about 935, so
    // one unit at depth 10 spans about 93.5 pixels.
    float focal = halfH / std::tan(v.fieldOfView * kDeg2Rad * 0.5f);
    out.pixelsPerUnit = focal / c.z;
    out.screen = {float(std::max(1, w->screenWidth)) * 0.5f + c.x * out.pixelsPerUnit, halfH - c.y * out.pixelsPerUnit};
    out.depth = c.z;
    return true;
  });
}

void finishUiFrame(RenderWorld& world) {
  UiSystem* ui = Engine::current().findSystem<UiSystem>();
  if (!ui) return;
  const UiDrawList& list = ui->drawList();
  world.ui.screenWidth = list.screenWidth;
  world.ui.screenHeight = list.screenHeight;
  world.ui.quads.insert(world.ui.quads.end(), list.quads.begin(), list.quads.end());
}

}  // namespace flurry
