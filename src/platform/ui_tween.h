#pragma once
// Tweens of UI values: a group's or a graphic's alpha, an image's fill, a slider's value. Each is
// tied to the element's game object, so Tween::kill(gameObject) stops it, and it ends quietly
// when the element goes away. Chain the returned handle as with any tween (ease, delay, unscaled
// time, completion).
#include "platform/tween.h"

namespace flurry {

class CanvasGroup;
class Graphic;
class Image;
class Slider;

namespace UiTween {
/// Carries the group's alpha to `to` over `duration` seconds.
Tween fade(CanvasGroup* group, float to, float duration);
/// Carries the graphic's colour alpha to `to`.
Tween fade(Graphic* graphic, float to, float duration);
/// Carries the image's fill amount to `to`.
Tween fill(Image* image, float to, float duration);
/// Carries the slider's value to `to` (its listeners hear each step).
Tween value(Slider* slider, float to, float duration);
}  // namespace UiTween

}  // namespace flurry
