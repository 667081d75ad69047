#pragma once
// Draws a UiDrawList over the 3D picture: rounded corners from a distance field, horizontal,
// vertical and radial fills, textures from UiTextures, clip rects as scissor boxes.
#include <vector>

#include "app/gl.h"
#include "app/gl_program.h"

namespace flurry {
struct UiDrawList;
}

namespace flurry::app {

class GlTextureCache;

class UiRendererGl {
 public:
  UiRendererGl() = default;
  ~UiRendererGl();
  UiRendererGl(const UiRendererGl&) = delete;
  UiRendererGl& operator=(const UiRendererGl&) = delete;

  /// Builds the shaders. False (with a log line) when GL refuses.
  bool init();
  /// Draws the list into the current framebuffer of `width` × `height` pixels. The list's
  /// own screen size, when set, is stretched onto it. Drawing starts at the list's cover
  /// (UiDrawList::cover), when it has one.
  void render(const UiDrawList& list, GlTextureCache& textures, int width, int height);
  /// Draw calls of the last render.
  int drawCalls() const { return drawCalls_; }

 private:
  struct QuadInstance {
    float rect[4];
    float uv[4];
    float color[4];
    float params[4];  // corner radius, fill mode, fill amount, origin (+4 counter-clockwise)
  };
  GlProgram program_, plain_;  // every quad; square-cornered quads without a fill
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  std::vector<QuadInstance> instances_;
  int drawCalls_ = 0;
  long framesDrawn_ = 0;
};

}  // namespace flurry::app
