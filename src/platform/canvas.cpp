/*
 * Keeps one screen size and one world projector for all canvases, and works out each canvas's
 * scale from that size and its own reference resolution. Enabling a canvas lists it with the UI
 * system; disabling takes it off.
 */
#include "platform/canvas.h"

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui_system.h"

namespace flurry {
namespace {
Canvas::WorldProjector& projector() {
  static Canvas::WorldProjector p;
  return p;
}
int gWidth = 1080;
int gHeight = 1920;
}  // namespace

void Canvas::setScreenSize(int width, int height) {
  // Both sizes stay at least 1, so the scale factor is never zero and size() can divide by it.
  if (width < 1 || height < 1) {
    Log::error("Canvas: ignoring screen size " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  gWidth = width;
  gHeight = height;
}

void Canvas::setWorldProjector(WorldProjector p) { projector() = std::move(p); }
const Canvas::WorldProjector& Canvas::worldProjector() { return projector(); }

int Canvas::screenWidth() { return gWidth; }
int Canvas::screenHeight() { return gHeight; }

float Canvas::scaleFactor() const {
  float rw = referenceResolution.x > 0 ? referenceResolution.x : 1080.0f;
  float rh = referenceResolution.y > 0 ? referenceResolution.y : 1920.0f;
  return std::min(float(gWidth) / rw, float(gHeight) / rh);
}

Vector2 Canvas::size() const {
  // On a 540x1200 screen with the default reference, s = min(0.5, 0.625) = 0.5, giving 1080x2400
  // units.
  float s = scaleFactor();
  return {float(gWidth) / s, float(gHeight) / s};
}

void Canvas::OnEnable() { Engine::current().system<UiSystem>().addCanvas(this); }

void Canvas::OnDisable() {
  if (auto* ui = Engine::current().findSystem<UiSystem>()) ui->removeCanvas(this);
}

}  // namespace flurry
