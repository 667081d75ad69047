#pragma once
// The look of a scene: its sky material, fog, ambient light and the one directional light.
#include "platform/math.h"

namespace flurry {

/// A sky drawn as a vertical gradient behind everything.
struct SkyMaterial {
  Color top = Color::hex(0x7EC8F2);     ///< straight up
  Color horizon = Color::hex(0xE4F3FB); ///< at the horizon and below
  bool operator==(const SkyMaterial&) const = default;
};

/// Set by a scene builder (or the component that owns the scene's look); read by the renderer.
struct RenderSettings {
  SkyMaterial sky;                                   ///< the scene's sky material
  Color fogColor = Color::hex(0xDCEEF8);             ///< distant things fade to this
  float fogStart = 35.0f;                            ///< units from the camera where fog begins
  float fogEnd = 120.0f;                             ///< units from the camera where fog is full
  Color ambient = Color(0.52f, 0.56f, 0.66f);        ///< light every surface gets (sky side)
  Color groundAmbient = Color(0.42f, 0.40f, 0.42f);  ///< ambient on faces that look down
  Vector3 lightDirection = Vector3{-0.35f, -0.85f, 0.4f}.normalized();  ///< the way the sun shines
  Color lightColor = Color(0.62f, 0.60f, 0.55f);     ///< sun colour times intensity
};

}  // namespace flurry
