#pragma once
// Shorthands for scene builders that make UI in code: each makes one element (an object with a
// rect transform and its component) under a parent and returns the component, fields set to the
// usual look, ready for the builder to adjust. Sizes and offsets are canvas units.
#include <functional>
#include <string>

#include "platform/math.h"

namespace flurry {

class Button;
class GameObject;
class Image;
class Joystick;
class Slider;
class Text;
class Toggle;

class UiBuilder {
 public:
  /// A root object with a screen canvas (the active scene owns it).
  static GameObject* canvas(const std::string& name, int sortOrder = 0);
  /// An empty element filling its parent.
  static GameObject* fill(GameObject* parent, const std::string& name);
  /// An empty element anchored at one point of its parent (fractions), centred there.
  static GameObject* rect(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset = {});
  /// A coloured rect, rounded by `cornerRadius`, showing a named sprite when one is given.
  static Image* image(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
                      Color color, float cornerRadius = 0, const std::string& sprite = "");
  /// The one case of every button label and title: upper case (ASCII letters; the rest as is).
  static std::string buttonCase(const std::string& s);
  /// A colour filling its parent: on a panel filling its canvas, the whole window at any shape
  /// (a shade, a fade cover, a backdrop). It takes the pointer like any image.
  static Image* cover(GameObject* parent, const std::string& name, Color color);
  /// A label, centred, white with a dark outline so it reads over the scene.
  static Text* text(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
                    const std::string& text, float fontSize = 48);
  /// A rounded button with a centred label (empty: none; written in buttonCase, shrunk to fit
  /// inside the button) and an optional first listener.
  static Button* button(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
                        const std::string& label, Color color, std::function<void()> onClick = {});
  /// A horizontal bar with a fill, value 0..1.
  static Slider* slider(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
                        Color back, Color fill);
  /// A square switch with a check mark.
  static Toggle* toggle(GameObject* parent, const std::string& name, Vector2 anchor, float size, Vector2 offset, bool on);
  /// The race's dynamic joystick over the whole of its canvas.
  static Joystick* joystick(GameObject* canvas);
};

}  // namespace flurry
