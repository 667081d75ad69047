/*
 * Builds tweens that move one float of a UI component to a target value. Each function supplies a
 * getter and a setter, and tie wraps them around a Ref, so once the component is gone the getter
 * gives 0 and the setter does nothing.
 */
#include "platform/ui_tween.h"

#include "platform/canvas_group.h"
#include "platform/game_object.h"
#include "platform/graphic.h"
#include "platform/image.h"
#include "platform/slider.h"

namespace flurry {
namespace {
// Reads and writes through a handle, so a component destroyed before its object stops the tween
// from touching it.
template <class T, class Get, class Set>
Tween tie(T* c, float to, float duration, Get get, Set set) {
  // A null component yields a default-constructed Tween, so callers may pass the result of a
  // failed lookup.
  if (!c) return {};
  Ref<T> ref(c);
  return Tween::to([ref, get] { return ref ? get(*ref.get()) : 0.0f; },
                   [ref, set](float v) {
                     if (T* p = ref.get()) set(*p, v);
                   },
                   to, duration, c->gameObject());
}
}  // namespace

namespace UiTween {

Tween fade(CanvasGroup* g, float to, float duration) {
  return tie(g, to, duration, [](CanvasGroup& c) { return c.alpha; }, [](CanvasGroup& c, float v) { c.alpha = v; });
}

Tween fade(Graphic* g, float to, float duration) {
  return tie(g, to, duration, [](Graphic& c) { return c.color.a; }, [](Graphic& c, float v) { c.color.a = v; });
}

Tween fill(Image* i, float to, float duration) {
  return tie(i, to, duration, [](Image& c) { return c.fillAmount; }, [](Image& c, float v) { c.fillAmount = v; });
}

Tween value(Slider* s, float to, float duration) {
  // Goes through setValue on each step, where the other tweens write their field directly.
  return tie(s, to, duration, [](Slider& c) { return c.value(); }, [](Slider& c, float v) { c.setValue(v); });
}

}  // namespace UiTween
}  // namespace flurry
