/*
 * One endless tween drives both the texture offset and a colour ripple, blended from the colour
 * the material had at start.
 */
#include "race/water_tween.h"

#include <cmath>

#include "platform/tween.h"

namespace flurry {

void WaterTween::Start() {
  if (!surface) surface = gameObject()->GetComponent<MeshRenderer>();
  if (surface) base_ = surface->material.color;
  Ref<WaterTween> self = this;
  Tween::value(0.0f, -1.0f, 10.0f, [self](float v) {
    if (!self) return;
    self->offset = {v, v};
    if (!self->surface) return;
    // Two ripples per loop, so the restart at (0, 0) shows no seam.
    const float ripple = 0.5f + 0.5f * std::sin(v * 4.0f * 3.14159265f);
    // The blend towards white runs from 0 to 0.25; at v = -0.125 the sine is -1 and the base
    // colour shows.
    self->surface->material.color = Color::Lerp(self->base_, Color::white(), 0.25f * ripple);
  }, gameObject()).setEase(Ease::Linear).setLoops(-1, LoopType::Restart);
}

}  // namespace flurry
