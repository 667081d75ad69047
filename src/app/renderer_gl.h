#pragma once
// Draws a RenderWorld with OpenGL 3.3 core: sky gradient, lit instanced primitives with fog,
// blob shadows, snow trails, particles and camera-facing billboards. Needs a current context.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/font_atlas.h"
#include "app/gl.h"
#include "app/gl_math.h"
#include "app/gl_program.h"
#include "app/gl_texture_cache.h"

namespace flurry {
class RenderWorld;
class Transform;
}

namespace flurry::app {

/// What the last frame drew.
struct RenderStats {
  int drawCalls = 0;
  int instances = 0;  ///< mesh instances drawn
  int culled = 0;     ///< mesh instances outside the view
  long triangles = 0;
};

class RendererGl {
 public:
  RendererGl();
  ~RendererGl();
  RendererGl(const RendererGl&) = delete;
  RendererGl& operator=(const RendererGl&) = delete;

  /// Builds shaders, meshes and the font atlas. False (with a log line) when GL refuses.
  bool init();
  /// Makes what init() needs that takes no GL (the name tags' font atlas and its mipmaps), so a
  /// helper thread can do it while the window opens; init() then only uploads. Any thread, once.
  static void prepareWithoutGl();
  /// Draws the world into the current framebuffer of `width` × `height` pixels. While its UI
  /// covers the whole screen (UiDrawList::cover) only every eighth frame is drawn, the first
  /// included; the UI is drawn over what is there.
  void render(const RenderWorld& world, int width, int height);
  const RenderStats& stats() const { return stats_; }
  /// Shared with the UI renderer so a bitmap is uploaded once.
  GlTextureCache& textures() { return textures_; }

 private:
  struct Instance {
    float model[16];
    float color[4];
    float params[4];  // x: shading
  };
  struct SpriteVertex {
    float pos[3];
    float uv[2];
    float color[4];
    float mode;  // glyphs: 2 font coverage, 3 font outline; +4: no fog
  };
  // Which shader draws a sprite: decals (blob shadows, trails, particles) on the plain white
  // texture, name tag glyphs on the font, pictures on their own texture.
  enum class SpriteKind { Decal, Glyph, Image, Count };
  struct SpriteBatch {
    GLuint texture;
    int first, count;
    bool depthTest;
    SpriteKind kind;
  };
  struct MeshGpu {
    GLuint vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    int triangles = 0;
  };
  struct Bucket {
    std::vector<Instance> opaque, blended;
  };
  // The name tags' baked font and its texture levels (red coverage, green outline), made once
  // per run on whichever thread asks first.
  struct NameTagFont {
    FontAtlas atlas;
    std::vector<std::vector<std::uint8_t>> levels;
  };
  static const NameTagFont& nameTagFont();
  struct GroundBox {
    Vector3 min, max;
    const Transform* ramp;  // set for a wedge: its slope is found in its own space
  };

  void gather(const RenderWorld& world, const Frustum& frustum);
  void drawSky(const RenderWorld& world, float screenRatio);
  void drawMeshes(const RenderWorld& world, bool blended);
  void buildShadows(const RenderWorld& world);
  void buildTrails(const RenderWorld& world);
  void buildParticles(const RenderWorld& world);
  void buildBillboards(const RenderWorld& world);
  void drawSprites(const RenderWorld& world);
  void addQuad(const Vector3 corners[4], const float uv[4], const Color& c, float mode, GLuint tex, bool depthTest);
  /// The same with a colour per corner, in the corners' order.
  void addQuad(const Vector3 corners[4], const float uv[4], const Color colors[4], float mode, GLuint tex, bool depthTest);
  void addShadow(Vector3 at, float radius, float height);

  GlProgram lit_, sky_;
  GlProgram sprite_[int(SpriteKind::Count)];
  std::vector<MeshGpu> meshes_;
  std::vector<Bucket> buckets_;
  std::vector<GroundBox> ground_;
  std::vector<std::pair<Vector3, float>> casters_;  // position (feet or ball bottom), radius
  std::vector<SpriteVertex> sprites_;
  std::vector<SpriteBatch> batches_;
  std::vector<Instance> upload_;
  GLuint instanceVbo_ = 0, spriteVao_ = 0, spriteVbo_ = 0, skyVao_ = 0, fontTex_ = 0;
  size_t instanceCapacity_ = 0, spriteCapacity_ = 0;
  GlTextureCache textures_;
  float plain_ = 0;  // this frame's ground plain under the eye, world height; −inf: none
  // The height the shaders clip at: the plain's, or far below everything without one.
  float clipHeight() const { return std::isfinite(plain_) ? plain_ : -1e30f; }
  Mat4 viewProj_;
  Vector3 eye_, camRight_, camUp_, camForward_;
  RenderStats stats_;
  long coveredFrames_ = 0;  // frames in a row under a cover
  bool ready_ = false;
};

}  // namespace flurry::app
