#pragma once
// Text or an image floating above an object and always facing the camera (racer name tags,
// reaction icons).
#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace flurry {

/// A camera-facing tag drawn over the scene while active and enabled.
class Billboard : public Component {
 public:
  std::string text;                    ///< shown centred; empty: no text
  Color color = Color::white();        ///< text colour
  Color outlineColor{0.1f, 0.12f, 0.2f, 0.9f};   ///< drawn around the text so it reads on snow
  float size = 0.45f;                  ///< height of a text line, world units
  Vector3 offset{0, 2.2f, 0};          ///< from the object's position, world units
  int image = 0;                       ///< UiTextures id drawn above the text; 0: none
  Vector2 imageSize{0.8f, 0.8f};       ///< world units
  Color imageColor = Color::white();   ///< multiplied with the image
  bool visible = true;                 ///< off: nothing drawn

  /// Where the billboard is anchored in world space.
  Vector3 anchor() const;

  /// Joins the render world's list of things to draw.
  void OnEnable() override;
  /// Leaves it.
  void OnDisable() override;
  /// What a player reads on it is part of the world state.
  void hashState(Hasher& h) const override;
};

}  // namespace flurry
