/*
 * Turns the image's settings into at most one quad appended to the draw context. On the way it
 * shrinks the rect to the sprite's shape where asked, scales the corner radius to pixels and turns
 * a radius or fill amount that is not finite into 0.
 */
#include "platform/image.h"

#include "platform/sprites.h"

#include <cmath>

namespace flurry {

void Image::setSprite(const std::string& name) { sprite = Sprites::get(name); }

void Image::emit(const UiDrawContext& ctx) const {
  UiQuad q;
  q.rect = ctx.rect;
  if (preserveAspect && sprite) {
    if (const UiTexture* t = UiTextures::get(sprite); t && t->width > 0 && t->height > 0) {
      float aspect = float(t->width) / float(t->height);
      float w = q.rect.w, h = q.rect.h;
      // A 200 by 100 rect with a square sprite gives 2 > 1: the width becomes 100 and x moves by
      // 50 to stay centred.
      if (w / std::max(h, 1e-6f) > aspect) {
        float nw = h * aspect;
        q.rect.x += (w - nw) * 0.5f;
        q.rect.w = nw;
      } else {
        float nh = w / aspect;
        q.rect.y += (h - nh) * 0.5f;
        q.rect.h = nh;
      }
    }
  }
  q.color = finalColor(color, ctx);
  q.cornerRadius = std::isfinite(cornerRadius) ? std::max(0.0f, cornerRadius) * ctx.pixelsPerUnit : 0.0f;
  q.texture = sprite;
  q.fill = fillMethod;
  q.fillAmount = std::isfinite(fillAmount) ? Mathf::Clamp01(fillAmount) : 0.0f;
  q.fillOrigin = fillOrigin;
  q.fillClockwise = fillClockwise;
  q.clip = ctx.clip;
  if (q.fill != UiFill::None && q.fillAmount <= 0) return;
  ctx.out->quads.push_back(q);
}

}  // namespace flurry
