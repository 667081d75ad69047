#pragma once
// GL copies of the UiTextures bitmaps, uploaded again whenever a bitmap's version changes.
#include <cstdint>
#include <map>

#include "app/gl.h"

namespace flurry::app {

class GlTextureCache {
 public:
  GlTextureCache() = default;
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  /// The GL texture of a UiTextures id, uploaded if new or changed; id 0 or an unknown or
  /// malformed id gives a 1×1 white texture.
  GLuint get(int id);
  /// The 1×1 white texture.
  GLuint white();

 private:
  struct Entry {
    GLuint tex = 0;
    std::uint32_t version = 0;
  };
  std::map<int, Entry> entries_;
  GLuint white_ = 0;
};

}  // namespace flurry::app
