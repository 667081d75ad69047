/*
 * Maps UI texture ids to GL textures and falls back to one shared white texture for ids without a
 * usable bitmap. A texture is bound only when it is created or uploaded, so callers must bind the
 * returned name themselves. A GL context must be current, in the destructor too.
 */
#include "app/gl_texture_cache.h"

#include <set>
#include <string>

#include "platform/log.h"
#include "platform/ui_draw_list.h"

namespace flurry::app {

GlTextureCache::~GlTextureCache() {
  for (auto& [id, e] : entries_) glDeleteTextures(1, &e.tex);
  if (white_) glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::white() {
  if (!white_) {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter wants mipmaps; with only level 0 present the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

GLuint GlTextureCache::get(int id) {
  if (id == 0) return white();
  const UiTexture* t = UiTextures::get(id);
  if (!t) return white();
  Entry& e = entries_[id];
  // A new entry starts at version 0, so the texture name is tested as well.
  if (e.tex && e.version == t->version) return e.tex;
  // Four bytes a pixel: 2x2 needs exactly 16, and a shorter buffer would make glTexImage2D read
  // past its end.
  if (t->width <= 0 || t->height <= 0 || t->rgba.size() != size_t(t->width) * size_t(t->height) * 4) {
    static std::set<int> reported;
    if (reported.insert(id).second)
      Log::error("UI texture " + std::to_string(id) + " has " + std::to_string(t->rgba.size()) + " bytes for " +
                 std::to_string(t->width) + "x" + std::to_string(t->height) + "; drawn plain");
    // An earlier good upload stays in use for the bad version; without one the id is drawn white.
    e.version = t->version;
    if (!e.tex) return white();
    return e.tex;
  }
  if (!e.tex) glGenTextures(1, &e.tex);
  glBindTexture(GL_TEXTURE_2D, e.tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  e.version = t->version;
  return e.tex;
}

}  // namespace flurry::app
