/*
 * Turns a RenderWorld into one OpenGL frame. init builds the shaders, meshes and font texture;
 * after that, render sets up the camera, and gather sorts what is in view into per-shape instance
 * buckets while noting shadow casters and ground. The buckets, the sprite and batch lists, the
 * camera axes and plain_ are shared state that render fills before the draw methods read them.
 * Opaque meshes go first, then sky, ground decals, see-through meshes, and last particles and
 * tags. Blending relies on that order, since the blended passes leave the depth buffer unwritten.
 */
#include "app/renderer_gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/billboard.h"
#include "platform/character_visual.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "platform/render_world.h"
#include "platform/trail_points.h"
#include "platform/transform.h"

namespace flurry::app {

namespace {

// Lights each vertex of an instanced mesh; the model matrix arrives as four columns in locations 2
// to 5. iParams.x blends from the plain colour at 0 to the fully lit one at 1. The diffuse wrap
// gives a face edge-on to the light 0.3 / 1.3, about 0.23, instead of 0. Fog eases in between
// uFog.x and uFog.y: with 50 and 150, a vertex 75 away has f = 0.25 and gets about 16 % fog.
const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uEye, uLightDir, uLightColor, uAmbient, uGroundAmbient, uFogColor;
uniform vec2 uFog;
uniform float uGround;  // the ground plain's height: whatever lies under it is clipped away
out vec4 vColor;
void main() {
  mat4 M = mat4(iM0, iM1, iM2, iM3);
  vec4 wp = M * vec4(aPos, 1.0);
  gl_ClipDistance[0] = wp.y - uGround;
  // Inverse-transpose for a rotation times a scale: divide by the squared axis lengths.
  vec3 s2 = vec3(dot(M[0].xyz, M[0].xyz), dot(M[1].xyz, M[1].xyz), dot(M[2].xyz, M[2].xyz));
  vec3 n = normalize(mat3(M) * (aNormal / max(s2, vec3(1e-8))));
  // Wrapped diffuse keeps the shadow side soft, as snow scatters light.
  float diff = clamp((dot(n, -uLightDir) + 0.3) / 1.3, 0.0, 1.0);
  vec3 amb = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
  vec3 V = normalize(uEye - wp.xyz);
  float rim = pow(1.0 - max(dot(n, V), 0.0), 3.0) * 0.10;
  vec3 lit = iColor.rgb * (amb + uLightColor * diff) + vec3(rim);
  vec3 c = mix(iColor.rgb, lit, iParams.x);
  float d = length(uEye - wp.xyz);
  float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  vColor = vec4(mix(c, uFogColor, f * f * (3.0 - 2.0 * f)), iColor.a);
  gl_Position = uViewProj * wp;
}
)";

// Light and fog are already in the interpolated vertex colour, so a pixel costs no more than a
// copy.
const char* kLitFs = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// The sky is a coarse grid over the screen whose vertices work out the gradient: the software
// rasteriser then only interpolates a colour per pixel, and the sky is drawn after the opaque
// meshes at the far plane so the depth test skips every pixel they already cover.
const char* kSkyVs = R"(#version 330 core
uniform vec3 uRight, uUp, uForward, uTop, uHorizon, uFogColor, uLightDir;
uniform int uColumns;
uniform bool uGroundBelow;  // a ground plain fills every look below the horizon with haze
out vec3 vColor;
void main() {
  int quad = gl_VertexID / 6, corner = gl_VertexID % 6;
  int cx = quad % uColumns, cy = quad / uColumns;
  int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
  int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
  vec2 ndc = vec2(float(cx + dx) / float(uColumns), float(cy + dy) / float(uColumns)) * 2.0 - 1.0;
  vec3 ray = normalize(uForward + ndc.x * uRight + ndc.y * uUp);
  float t = ray.y;
  vec3 c = mix(uHorizon, uTop, smoothstep(0.0, 0.6, t));
  c = mix(c, uFogColor, smoothstep(0.05, -0.25, t));
  float sun = max(dot(ray, -uLightDir), 0.0);
  c += vec3(1.0, 0.95, 0.85) * (pow(sun, 24.0) * 0.25 + pow(sun, 5.0) * 0.06);
  vColor = uGroundBelow && t < 0.0 ? uFogColor : c;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// Alpha is fixed at 1 because the sky is drawn with blending off, over the pixels no opaque mesh
// has covered.
const char* kSkyFs = R"(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

// Cells per side of the sky grid, for columns and rows alike. The shader gets it as uColumns and
// drawSky derives its vertex range from it, so both must use this one value.
constexpr int kSkyColumns = 16;

// Sprite corners come in world space, so no model matrix is needed. aMode packs two things: the
// low two bits pick the look, and bit 4 switches fog off. Mode 7 is thus an outline (3) without
// fog, and mode 6 letters (2) without fog. Adding 0.5 before the cast rounds the float back to its
// whole number.
const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec2 uFog;
uniform float uGround;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
out float vFogAmount;
void main() {
  gl_ClipDistance[0] = aPos.y - uGround;
  int m = int(aMode + 0.5);
  vMode = m & 3;
  vUv = aUv;
  vColor = aColor;
  float d = length(uEye - aPos);
  float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  vFogAmount = (m & 4) != 0 ? 0.0 : f * f * (3.0 - 2.0 * f);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// One small shader per kind of sprite: the software rasteriser runs every branch of a shader
// for every pixel, so a trail that shared the tags' shader paid for their font lookups too.
// Each kind works out its colour and hands it to shown(), the fog and the cut-off they share.
const char* kSpriteFsHead = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
in float vFogAmount;
uniform vec3 uFogColor;
out vec4 oColor;
void shown(vec4 c) {
  if (c.a < 0.004) discard;
  oColor = vec4(mix(c.rgb, uFogColor, vFogAmount), c.a * (1.0 - 0.6 * vFogAmount));
}
)";

// The decals (blob shadows, trails, particles) are a soft disc over the quad; a trail gives all
// its corners the quad's middle, where the disc is whole.
const char* kDecalFs = R"(
void main() { shown(vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.35, 1.0, length(vUv * 2.0 - 1.0))))); }
)";

// Name tag letters (mode 2: coverage) and their outline (mode 3: the grown coverage), one
// lookup for either.
const char* kGlyphFs = R"(
uniform sampler2D uFont;
void main() {
  vec2 t = texture(uFont, vUv).rg;
  shown(vec4(vColor.rgb, vColor.a * (vMode == 2 ? t.r : smoothstep(0.0, 0.45, t.g))));  // a firm rim, soft only at its very edge
}
)";

// Pictures (a tag's emoji) multiply their texture.
const char* kImageFs = R"(
uniform sampler2D uImage;
void main() { shown(vColor * texture(uImage, vUv)); }
)";

// Both helpers write to the program in use, so use() must come before them. The colour version
// drops alpha.
void setVec3(GLint loc, Vector3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void setColor3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

}  // namespace

// Bakes the tag font and its smaller levels once, on the first call, and hands out the same object
// afterwards. It touches no GL, so it can run before a context exists; init later uploads the
// levels.
const RendererGl::NameTagFont& RendererGl::nameTagFont() {
  static const NameTagFont font = [] {
    NameTagFont f;
    // On a failed load the font is kept as it is, with no levels, and is not tried again. init
    // then creates no font texture and buildBillboards leaves out the text but still draws
    // pictures.
    if (!f.atlas.load(std::string(FLURRY_FONT_DIR) + "/DejaVuSans-Bold.ttf")) return f;
    // Coverage in red, outline in green: one texture, two passes per tag.
    const std::vector<std::uint8_t>& px = f.atlas.pixels();
    std::vector<std::uint8_t> rg(px.size() * 2);
    // Interleaves the two maps as red, green pairs, so pixel i sits at bytes 2i and 2i + 1, the
    // layout GL_RG expects in init.
    for (size_t i = 0; i < px.size(); ++i) rg[2 * i] = px[i], rg[2 * i + 1] = f.atlas.outline()[i];
    // Tags far away or on a small window shrink well below the baked size; mipmaps keep them
    // smooth instead of sparkling. They are averaged here: the driver's own mipmap pass costs
    // a software rasteriser over a hundred milliseconds of start-up.
    int lw = FontAtlas::kAtlasWidth, lh = FontAtlas::kAtlasHeight;
    const int kLevels = 4;
    // Level 0 is the full atlas and each later one halves both sides, so the fourth is an eighth
    // as wide and high. The loop stops right after storing the last level, before averaging one
    // nobody would use.
    for (int level = 0; level < kLevels; ++level) {
      f.levels.push_back(rg);
      if (level + 1 == kLevels) break;
      int nw = lw / 2, nh = lh / 2;
      std::vector<std::uint8_t> next(size_t(nw) * size_t(nh) * 2);
      for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
          for (int c = 0; c < 2; ++c) {
            // Reads channel c of the current level, whose row length is lw. That is why lw and lh
            // may change only after the whole next level is filled.
            auto at = [&](int xx, int yy) { return int(rg[(size_t(yy) * size_t(lw) + size_t(xx)) * 2 + size_t(c)]); };
            // Each new pixel is the mean of a 2x2 block; the added 2 rounds to nearest instead of
            // down. Values 1, 2, 2, 2 sum to 7, and (7 + 2) / 4 gives 2 where 7 / 4 would give 1.
            next[(size_t(y) * size_t(nw) + size_t(x)) * 2 + size_t(c)] =
                std::uint8_t((at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 2) / 4);
          }
      rg = std::move(next);
      lw = nw, lh = nh;
    }
    return f;
  }();
  return font;
}

// Runs the font baking early by asking for the font and ignoring the result. Calling it is
// optional: init bakes the font itself if this has not happened.
void RendererGl::prepareWithoutGl() { nameTagFont(); }

RendererGl::RendererGl() = default;

// Deleting GL objects acts on the current context, so the renderer has to go while its own context
// is still current.
RendererGl::~RendererGl() {
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (spriteVbo_) glDeleteBuffers(1, &spriteVbo_);
  if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (fontTex_) glDeleteTextures(1, &fontTex_);
}

// Builds the programs before creating any buffer, so a shader failure returns false with no mesh
// or sprite objects made. Needs a current GL context. A missing font is not a failure.
bool RendererGl::init() {
  if (!lit_.build("lit", kLitVs, kLitFs) || !sky_.build("sky", kSkyVs, kSkyFs) ||
      !sprite_[int(SpriteKind::Decal)].build("decal", kSpriteVs, (std::string(kSpriteFsHead) + kDecalFs).c_str()) ||
      !sprite_[int(SpriteKind::Glyph)].build("glyph", kSpriteVs, (std::string(kSpriteFsHead) + kGlyphFs).c_str()) ||
      !sprite_[int(SpriteKind::Image)].build("image", kSpriteVs, (std::string(kSpriteFsHead) + kImageFs).c_str()))
    return false;

  glGenBuffers(1, &instanceVbo_);
  // Buckets 0..Count-1 hold the primitives; the ones after hold coarse versions of the round
  // shapes for things that cover only a few pixels.
  const int shapes = int(PrimitiveShape::Count);
  // The order sphere, capsule, cylinder is a contract with bucketFor in gather, which adds 0, 1 or
  // 2 to PrimitiveShape::Count to reach these meshes.
  std::vector<Mesh> coarse = {Mesh::sphere(6, 4), Mesh::capsule(6, 2), Mesh::cylinder(6)};
  meshes_.resize(size_t(shapes) + coarse.size());
  // One bucket per mesh, under the same index: drawMeshes takes bucket s and draws it with
  // meshes_[s].
  buckets_.resize(meshes_.size());
  for (int s = 0; s < int(meshes_.size()); ++s) {
    const Mesh& mesh = s < shapes ? Mesh::primitive(PrimitiveShape(s)) : coarse[size_t(s - shapes)];
    MeshGpu& g = meshes_[size_t(s)];
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &g.ibo);
    // The index buffer binding is stored in the bound vertex array, so it must be made while g.vao
    // is bound; drawMeshes then only binds the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * 4), mesh.indices.data(), GL_STATIC_DRAW);
    g.indexCount = int(mesh.indices.size());
    g.triangles = mesh.triangleCount();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Attributes 2 to 7 step once per instance, not per vertex. Their pointers are not set here
    // because the offset into the instance buffer differs for each bucket and pass; drawMeshes
    // sets them.
    for (int a = 2; a <= 7; ++a) {
      glEnableVertexAttribArray(GLuint(a));
      glVertexAttribDivisor(GLuint(a), 1);
    }
  }
  glBindVertexArray(0);

  glGenVertexArrays(1, &spriteVao_);
  glBindVertexArray(spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, mode)));
  glBindVertexArray(0);
  // The sky has no vertex data, but a core profile context still needs a vertex array bound to
  // draw.
  glGenVertexArrays(1, &skyVao_);

  const NameTagFont& tags = nameTagFont();
  if (tags.atlas.loaded()) {
    glGenTextures(1, &fontTex_);
    glBindTexture(GL_TEXTURE_2D, fontTex_);
    // Rows of two-byte pixels are tightly packed. The default alignment of 4 would make GL expect
    // padding wherever a row's byte length is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int lw = FontAtlas::kAtlasWidth, lh = FontAtlas::kAtlasHeight;
    const int kLevels = int(tags.levels.size());
    for (int level = 0; level < kLevels; ++level) {
      glTexImage2D(GL_TEXTURE_2D, level, GL_RG8, lw, lh, 0, GL_RG, GL_UNSIGNED_BYTE, tags.levels[size_t(level)].data());
      lw /= 2, lh /= 2;
    }
    // A mipmap chain that ends before 1x1 counts as incomplete, and cannot be sampled with a
    // mipmap filter, unless its last level is named.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kLevels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // Sampler units are fixed once here, as uniforms stay with their program: letters read unit 1,
  // pictures unit 0. drawSprites binds its textures to match.
  sprite_[int(SpriteKind::Glyph)].use();
  glUniform1i(sprite_[int(SpriteKind::Glyph)].uniform("uFont"), 1);
  sprite_[int(SpriteKind::Image)].use();
  glUniform1i(sprite_[int(SpriteKind::Image)].uniform("uImage"), 0);
  // Set as the very last step; render draws nothing while it is false.
  ready_ = true;
  return true;
}

// Draws one frame into the bound framebuffer. It clears the statistics first, so a skipped or
// covered frame reports zero work. The camera fields and plain_ must be set before gather and the
// draw methods, which read them.
void RendererGl::render(const RenderWorld& world, int width, int height) {
  stats_ = {};
  if (!ready_ || width <= 0 || height <= 0) return;
  // A fade at its darkest or a loading screen hides the whole scene: it need not be drawn. It
  // still is on every eighth frame so covered: the software driver builds a shader variant the
  // first time it meets a state, and that had better happen while the screen is covered than
  // on the first frame the cover lifts.
  if (world.ui.cover() < 0) coveredFrames_ = 0;
  else if (coveredFrames_++ % 8 != 0) return;
  // The counter starts at 0 for each new cover, so its first frame is drawn, then seven are
  // skipped: frames 0, 8, 16 and so on get through.
  const RenderView& v = world.view;
  float screenRatio = float(width) / float(height);
  // The same 5 to 170 degree limits are applied again in drawSky and gather. Changing them in one
  // place alone would make the sky or the coarse-mesh choice disagree with the projection.
  float fov = std::clamp(v.fieldOfView, 5.0f, 170.0f);
  // The near plane stays above zero and the far plane at least 1 beyond it, so the projection
  // never divides by a zero depth range.
  float nearClip = std::max(0.01f, v.nearClip), farClip = std::max(nearClip + 1.0f, v.farClip);
  Quaternion rot = v.rotation.normalized();
  eye_ = v.position;
  camRight_ = rot * Vector3::right();
  camUp_ = rot * Vector3::up();
  camForward_ = rot * Vector3::forward();
  viewProj_ = Mat4::projection(fov, screenRatio, nearClip, farClip) * Mat4::view(eye_, rot);
  Frustum frustum(viewProj_);

  glViewport(0, 0, width, height);
  // Clearing obeys the scissor box and the depth mask, so both are reset before glClear; otherwise
  // a leftover setting could keep old pixels or depths.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // The clear gives the fog colour the sky fades to below the horizon, so the sky pass only
  // has to cover the rows of the screen that look up.
  const Color fog = world.settings.fogColor;
  glClearColor(fog.r, fog.g, fog.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The height of the ground plain for this camera height; a value that is not finite means there
  // is none. With a plain, clipping by distance 0 is on until the end of the frame.
  plain_ = world.groundUnder(eye_.y);
  const bool clip = std::isfinite(plain_);
  if (clip) glEnable(GL_CLIP_DISTANCE0);

  gather(world, frustum);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // meshes wind clockwise seen from outside, in this left-handed world
  glDisable(GL_BLEND);
  drawMeshes(world, false);
  drawSky(world, screenRatio);

  // drawSprites draws everything in the two lists, so they are emptied before each of the two
  // sprite passes; otherwise shadows and trails would be drawn twice.
  sprites_.clear();
  batches_.clear();
  buildShadows(world);
  buildTrails(world);
  glDisable(GL_CULL_FACE);
  drawSprites(world);  // ground decals before see-through meshes, so glass shows snow marks
  sprites_.clear();
  batches_.clear();
  glEnable(GL_CULL_FACE);
  drawMeshes(world, true);
  // Trails and camera-facing quads have no fixed winding, so culling is off for sprites and on
  // again only around the meshes.
  glDisable(GL_CULL_FACE);
  buildParticles(world);
  buildBillboards(world);
  drawSprites(world);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (clip) glDisable(GL_CLIP_DISTANCE0);
  glBindVertexArray(0);
}

void RendererGl::drawSky(const RenderWorld& world, float screenRatio) {
  const RenderSettings& s = world.settings;
  // Tangent of half the vertical view angle. Scaling the camera axes by it makes forward + x *
  // right + y * up the ray through screen point (x, y). At 60 degrees and 16:9, up is scaled by
  // 0.577 and right by 1.026.
  float ty = std::tan(std::clamp(world.view.fieldOfView, 5.0f, 170.0f) * kDeg2Rad * 0.5f);
  glEnable(GL_DEPTH_TEST);
  // The sky's depth is exactly the cleared value, 1, so the test must accept equal depths; a
  // strict less-than would reject the whole sky.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_.use();
  glUniform1i(sky_.uniform("uColumns"), kSkyColumns);
  setVec3(sky_.uniform("uRight"), camRight_ * (ty * screenRatio));
  setVec3(sky_.uniform("uUp"), camUp_ * ty);
  setVec3(sky_.uniform("uForward"), camForward_);
  setColor3(sky_.uniform("uTop"), s.sky.top);
  setColor3(sky_.uniform("uHorizon"), s.sky.horizon);
  setColor3(sky_.uniform("uFogColor"), s.fogColor);
  setVec3(sky_.uniform("uLightDir"), s.lightDirection.normalized());
  const bool groundBelow = std::isfinite(plain_);
  glUniform1i(sky_.uniform("uGroundBelow"), groundBelow ? 1 : 0);
  glBindVertexArray(skyVao_);
  // Rows whose every ray points well below the horizon (with a ground plain: below it at all)
  // are plain fog colour: skip them. Grid row r spans NDC y from −1 + 2r/n to −1 + 2(r+1)/n;
  // rows run bottom to top.
  const float lowestSky = groundBelow ? 0.0f : -0.27f;
  int firstRow = kSkyColumns;
  // Walks down from the top row and stops at the first one whose four corner rays all lie under
  // the limit. For a level camera over a plain, row 7 touches the horizon and stays, while row 6
  // lies below it and ends the loop, leaving rows 7 to 15.
  for (int r = kSkyColumns - 1; r >= 0; --r) {
    float top = -1.0f + 2.0f * float(r + 1) / float(kSkyColumns);
    float highest = -1;
    for (float x : {-1.0f, 1.0f})
      for (float y : {top, top - 2.0f / float(kSkyColumns)})
        highest = std::max(highest, (camForward_ + camRight_ * (ty * screenRatio * x) + camUp_ * (ty * y)).normalized().y);
    if (highest < lowestSky) break;
    firstRow = r;
  }
  if (firstRow < kSkyColumns) {
    // Starting at a later vertex keeps gl_VertexID counting from the grid's first cell, so the
    // shader still finds the right row. With firstRow 7, it starts at vertex 672 and draws 864
    // vertices, or 288 triangles.
    glDrawArrays(GL_TRIANGLES, firstRow * kSkyColumns * 6, (kSkyColumns - firstRow) * kSkyColumns * 6);
    ++stats_.drawCalls;
    stats_.triangles += (kSkyColumns - firstRow) * kSkyColumns * 2;
  }
  glDepthMask(GL_TRUE);
}

// Rebuilds the buckets, ground boxes and shadow casters from scratch. Casters and ground are noted
// before the view test, so something off screen can still throw a shadow into view or catch one.
void RendererGl::gather(const RenderWorld& world, const Frustum& frustum) {
  for (auto& b : buckets_) {
    b.opaque.clear();
    b.blended.clear();
  }
  ground_.clear();
  casters_.clear();
  // A round shape whose bounding sphere spans less than about 2 % of the view height (some 15
  // pixels on a 720-line screen) is drawn coarse; nobody sees the facets at that size.
  const float lodScale = 1.0f / std::tan(std::clamp(world.view.fieldOfView, 5.0f, 170.0f) * kDeg2Rad * 0.5f);
  // Picks the bucket for a shape. The ratio is the bounding sphere's share of the view height: at
  // a 60 degree view angle, lodScale is 1.73, so a radius of 0.5 turns coarse beyond a depth of
  // about 43. Shapes without a coarse mesh keep their own bucket.
  auto bucketFor = [&](PrimitiveShape shape, Vector3 centre, float radius) {
    int coarse = shape == PrimitiveShape::Sphere ? 0 : shape == PrimitiveShape::Capsule ? 1 : shape == PrimitiveShape::Cylinder ? 2 : -1;
    if (coarse < 0) return int(shape);
    float depth = std::max(0.01f, Vector3::Dot(centre - eye_, camForward_));
    return radius * lodScale / depth < 0.02f ? int(PrimitiveShape::Count) + coarse : int(shape);
  };
  // Copies one instance into its bucket. Alpha below 0.999 sends it to the see-through pass; an
  // index out of range falls back to bucket 0.
  auto push = [&](int bucket, const Mat4& m, Color c, float shading) {
    Instance in;
    std::copy(m.m, m.m + 16, in.model);
    in.color[0] = c.r, in.color[1] = c.g, in.color[2] = c.b, in.color[3] = c.a;
    in.params[0] = shading, in.params[1] = in.params[2] = in.params[3] = 0;
    Bucket& b = buckets_[size_t(bucket) < buckets_.size() ? size_t(bucket) : 0];
    (c.a < 0.999f ? b.blended : b.opaque).push_back(in);
    ++stats_.instances;
  };

  for (const MeshRenderer* r : world.meshes()) {
    const Transform* t = r->transform();
    Vector3 pos = t->position();
    Vector3 scale = t->lossyScale();
    float maxScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // The ground under blob shadows: every flat-topped solid, visible or not on screen.
    const bool flatTop = r->shape == PrimitiveShape::Box || r->shape == PrimitiveShape::OpenBox || r->shape == PrimitiveShape::Wedge ||
                         r->shape == PrimitiveShape::Plane;
    if (!r->castShadow && flatTop) {
      Quaternion q = t->rotation();
      // The three half axes after rotation. Adding their absolute parts per coordinate gives the
      // half size of the world-aligned box around the solid.
      Vector3 ax = q * Vector3{scale.x * 0.5f, 0, 0}, ay = q * Vector3{0, scale.y * 0.5f, 0}, az = q * Vector3{0, 0, scale.z * 0.5f};
      Vector3 ext{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                  std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
      Vector3 centre = pos;
      // A wedge's origin lies in its base, not its middle, so the centre is taken half a unit up
      // in local space; the view test below does the same.
      if (r->shape == PrimitiveShape::Wedge) centre = t->TransformPoint({0, 0.5f, 0});
      if (r->shape == PrimitiveShape::Plane) ext.y = std::max(ext.y, 0.0f);
      // Only ground that is visible and more than half opaque catches shadows. A wedge also hands
      // over its transform, so that buildShadows can find the slope's height; that pointer is used
      // within this frame only.
      if (r->visible && r->material.color.a > 0.5f)
        ground_.push_back({centre - ext, centre + ext, r->shape == PrimitiveShape::Wedge ? t : nullptr});
    }
    if (!r->visible || r->material.color.a <= 0.0f || maxScale <= 1e-6f) continue;
    if (r->castShadow) casters_.push_back({pos, 0.55f * maxScale * (r->shape == PrimitiveShape::Sphere ? 1.0f : 1.2f)});
    Vector3 centre = pos;
    if (r->shape == PrimitiveShape::Wedge) centre = t->TransformPoint({0, 0.5f, 0});
    if (!frustum.sphereVisible(centre, MeshRenderer::boundingRadius(r->shape) * maxScale)) {
      ++stats_.culled;
      continue;
    }
    push(bucketFor(r->shape, centre, MeshRenderer::boundingRadius(r->shape) * maxScale), Mat4::trs(pos, t->rotation(), scale),
         r->material.color, r->material.shading);
  }

  for (const CharacterVisual* cv : world.characters()) {
    if (!cv->visible) continue;
    const Transform* t = cv->transform();
    Vector3 pos = t->position();
    Vector3 scale = t->lossyScale();
    // The character's size in world units: its largest scale times its height. The shadow radius,
    // the view test and the part sizes all build on it.
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) * cv->height;
    if (s <= 1e-6f) continue;
    if (cv->castShadow) casters_.push_back({pos + Vector3{0, 0.05f, 0}, 0.42f * s});
    // One sphere around the whole figure decides for all its parts, so a culled character adds its
    // full part count to the statistics at once.
    if (!frustum.sphereVisible(pos + Vector3{0, 0.8f * s, 0}, 1.3f * s)) {
      stats_.culled += CharacterVisual::kPartCount;
      continue;
    }
    Mat4 root = Mat4::trs(pos, t->rotation(), scale);
    for (const CharacterPart& p : cv->parts()) {
      // A part scaled to zero on every axis is hidden and takes no instance.
      if (p.scale.x == 0 && p.scale.y == 0 && p.scale.z == 0) continue;
      Mat4 m = root * Mat4::trs(p.position, p.rotation, p.scale);
      float partScale = std::max({std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z)}) * s;
      // Elements 12 to 14 of the column-major matrix hold the translation, which is the part's
      // world position.
      push(bucketFor(p.shape, {m.m[12], m.m[13], m.m[14]}, MeshRenderer::boundingRadius(p.shape) * partScale), m, p.color, 1.0f);
    }
  }
}

// Draws one half of each bucket, opaque or see-through, from a single upload. Instances are sorted
// within their bucket, while the buckets themselves go in index order, since each is one instanced
// call.
void RendererGl::drawMeshes(const RenderWorld& world, bool blended) {
  // Near to far for opaque meshes, so the depth test rejects hidden pixels before shading;
  // far to near for see-through ones, so they blend in the right order.
  // The key is the depth of an instance's far side, so a platform goes after the tiles lying on
  // it and the big hills go last, behind everything they would otherwise be shaded under.
  auto depth = [&](const Instance& in) {
    float d = (in.model[12] - eye_.x) * camForward_.x + (in.model[13] - eye_.y) * camForward_.y + (in.model[14] - eye_.z) * camForward_.z;
    // The squared lengths of the matrix's axis columns are the squared scales. Half the largest is
    // added to the centre's depth: an instance 10 ahead with a largest scale of 4 gets the key 12.
    float r2 = std::max({in.model[0] * in.model[0] + in.model[1] * in.model[1] + in.model[2] * in.model[2],
                         in.model[4] * in.model[4] + in.model[5] * in.model[5] + in.model[6] * in.model[6],
                         in.model[8] * in.model[8] + in.model[9] * in.model[9] + in.model[10] * in.model[10]});
    return d + 0.5f * std::sqrt(r2);
  };
  for (auto& b : buckets_) {
    auto& list = blended ? b.blended : b.opaque;
    if (blended) std::sort(list.begin(), list.end(), [&](const Instance& a, const Instance& c) { return depth(a) > depth(c); });
    else std::sort(list.begin(), list.end(), [&](const Instance& a, const Instance& c) { return depth(a) < depth(c); });
  }
  upload_.clear();
  // First instance and count of each bucket inside upload_, which lays all buckets end to end.
  std::vector<std::pair<size_t, size_t>> ranges(buckets_.size());
  for (size_t s = 0; s < buckets_.size(); ++s) {
    auto& list = blended ? buckets_[s].blended : buckets_[s].opaque;
    ranges[s] = {upload_.size(), list.size()};
    upload_.insert(upload_.end(), list.begin(), list.end());
  }
  if (upload_.empty()) return;
  const RenderSettings& st = world.settings;
  lit_.use();
  glUniformMatrix4fv(lit_.uniform("uViewProj"), 1, GL_FALSE, viewProj_.m);
  setVec3(lit_.uniform("uEye"), eye_);
  setVec3(lit_.uniform("uLightDir"), st.lightDirection.normalized());
  setColor3(lit_.uniform("uLightColor"), st.lightColor);
  setColor3(lit_.uniform("uAmbient"), st.ambient);
  setColor3(lit_.uniform("uGroundAmbient"), st.groundAmbient);
  setColor3(lit_.uniform("uFogColor"), st.fogColor);
  glUniform2f(lit_.uniform("uFog"), st.fogStart, st.fogEnd);
  glUniform1f(lit_.uniform("uGround"), clipHeight());

  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  size_t bytes = upload_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    // Grows to at least double, so slowly rising counts seldom reallocate: from 100 KB, a need of
    // 120 KB gives 200 KB, and a need of 300 KB gives 300 KB.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  } else {
    // Asking for fresh storage lets the driver keep the old data for draws still reading it. The
    // see-through pass reuses this buffer right after the opaque one, so writing in place could
    // make it wait.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);  // orphan
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), upload_.data());

  if (blended) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through meshes are still tested against the opaque depths but do not write their own, so
    // they cannot hide what is drawn after them.
    glDepthMask(GL_FALSE);
  }
  for (size_t s = 0; s < buckets_.size(); ++s) {
    auto [first, count] = ranges[s];
    if (count == 0) continue;
    const MeshGpu& g = meshes_[s];
    glBindVertexArray(g.vao);
    // OpenGL 3.3 has no base instance for a draw call, so the bucket's start goes into the
    // attribute pointers. They take the buffer bound to GL_ARRAY_BUFFER, which must still be
    // instanceVbo_; binding a vertex array does not change it.
    size_t base = first * sizeof(Instance);
    for (int col = 0; col < 4; ++col)
      glVertexAttribPointer(GLuint(2 + col), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, model) + size_t(col) * 16));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, params)));
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++stats_.drawCalls;
    stats_.triangles += long(g.triangles) * long(count);
  }
  if (blended) {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
}

// The single-colour form repeats its colour for all four corners and passes on to the one below.
void RendererGl::addQuad(const Vector3 c[4], const float uv[4], const Color& col, float mode, GLuint tex, bool depthTest) {
  const Color cols[4] = {col, col, col, col};
  addQuad(c, uv, cols, mode, tex, depthTest);
}

// Appends a quad as two triangles, 0-1-2 and 0-2-3. uv holds u0, v0, u1, v1, and the corners go
// round as (u0, v0), (u1, v0), (u1, v1), (u0, v1). Mode bits are those the sprite vertex shader
// unpacks.
void RendererGl::addQuad(const Vector3 c[4], const float uv[4], const Color cols[4], float mode, GLuint tex, bool depthTest) {
  // The texture decides the shader: the font atlas means letters, the white texture a soft disc,
  // anything else a picture. The check on fontTex_ keeps a missing font, 0, from matching.
  const SpriteKind kind = fontTex_ && tex == fontTex_ ? SpriteKind::Glyph : tex == textures_.white() ? SpriteKind::Decal : SpriteKind::Image;
  // Joins the last batch only when texture, depth test and kind all agree. Earlier batches are
  // never reopened, so quads are drawn in the order they were added, which blending needs.
  if (batches_.empty() || batches_.back().texture != tex || batches_.back().depthTest != depthTest || batches_.back().kind != kind)
    batches_.push_back({tex, int(sprites_.size()), 0, depthTest, kind});
  const float us[4] = {uv[0], uv[2], uv[2], uv[0]};
  const float vs[4] = {uv[1], uv[1], uv[3], uv[3]};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) {
    const Color& col = cols[i];
    SpriteVertex v{{c[i].x, c[i].y, c[i].z}, {us[i], vs[i]}, {col.r, col.g, col.b, col.a}, mode};
    sprites_.push_back(v);
  }
  batches_.back().count += 6;
}

// Lays a flat disc that widens and fades with height. At height 2 it is 1.5 times as wide and half
// as strong, alpha 0.21; from height 4 up it is left out.
void RendererGl::addShadow(Vector3 at, float radius, float height) {
  float fade = std::clamp(1.0f - height / 4.0f, 0.0f, 1.0f);
  if (fade <= 0) return;
  float r = radius * (1.0f + 0.25f * height);
  Vector3 c[4] = {at + Vector3{-r, 0, -r}, at + Vector3{r, 0, -r}, at + Vector3{r, 0, r}, at + Vector3{-r, 0, r}};
  const float uv[4] = {0, 0, 1, 1};
  addQuad(c, uv, Color(0.22f, 0.28f, 0.45f, 0.42f * fade), 0, textures_.white(), true);
}

void RendererGl::buildShadows(const RenderWorld& world) {
  // Each caster gets at most one shadow, on the highest surface below it; the 0.05 tolerance still
  // accepts a surface slightly above the caster's reference point.
  for (auto& [pos, radius] : casters_) {
    // The highest top face under the caster that is not above it.
    float best = -1e30f;
    for (const GroundBox& g : ground_) {
      if (pos.x < g.min.x || pos.x > g.max.x || pos.z < g.min.z || pos.z > g.max.z) continue;
      float top = g.max.y;
      if (g.ramp) {
        // The slope rises from local z −0.5 (height 0) to +0.5 (height 1).
        Vector3 local = g.ramp->InverseTransformPoint(pos);
        // The world-aligned box of a turned wedge is larger than its footprint, so the local
        // position is checked again.
        if (std::fabs(local.x) > 0.5f || std::fabs(local.z) > 0.5f) continue;
        // Local z of 0.2 gives a local height of 0.7, which is turned back into a world height.
        top = g.ramp->TransformPoint({local.x, local.z + 0.5f, local.z}).y;
      }
      if (top <= pos.y + 0.05f && top > best) best = top;
    }
    if (best < -1e29f && plain_ <= pos.y + 0.05f) best = plain_;  // nothing else under it: the plain
    // Without a plain, plain_ may be minus infinity; best then still lies under this limit and the
    // caster gets no shadow.
    if (best < -1e29f) continue;
    // The disc floats 0.03 above the surface to stay clear of it. Taking off 0.6 of the radius
    // allows for casters measured from their centre, and the floor at 0 gives one resting on the
    // ground the full shadow.
    addShadow({pos.x, best + 0.03f, pos.z}, radius, std::max(0.0f, pos.y - best - radius * 0.6f));
  }
}

void RendererGl::buildTrails(const RenderWorld& world) {
  GLuint white = textures_.white();
  const float uv[4] = {0.5f, 0.5f, 0.5f, 0.5f};  // the decal's whole middle: no disc fade across

  for (const TrailPoints* tr : world.trails()) {
    const std::vector<RibbonEdge> edges = tr->ribbon();
    // Each pair of neighbouring edges makes one quad. Writing i + 1 < size() also copes with no
    // edges, where size() - 1 would wrap round to a huge number.
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
      const RibbonEdge &a = edges[i], &b = edges[i + 1];
      Color ca = tr->color, cb = tr->color;
      ca.a *= a.fade;
      cb.a *= b.fade;
      // Corners run round the quad, left and right of the older index, then right and left of the
      // next, so each end takes its own fade and the colour runs smoothly along the trail.
      const Vector3 c[4] = {a.left, a.right, b.right, b.left};
      const Color cols[4] = {ca, ca, cb, cb};
      addQuad(c, uv, cols, 0, white, true);
    }
  }
}

void RendererGl::buildParticles(const RenderWorld& world) {
  // Particles come from the engine's system, not from the world passed in; without that system
  // there is nothing to draw.
  const Particles* ps = Engine::current().findSystem<Particles>();
  if (!ps) return;
  GLuint white = textures_.white();
  const float uv[4] = {0, 0, 1, 1};
  for (const Particle& p : ps->live()) {
    // Share of the lifetime used up, with a floor on the lifetime against division by zero.
    // Halfway through, a particle has 80 % of its size and 75 % of its alpha; at the end, 60 % of
    // its size and no alpha.
    float life = std::clamp(p.age / std::max(p.lifetime, 1e-3f), 0.0f, 1.0f);
    float h = p.size * 0.5f * (1.0f - 0.4f * life);
    Vector3 r = camRight_ * h, u = camUp_ * h;
    Vector3 c[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
    Color col = p.color;
    col.a *= 1.0f - life * life;
    addQuad(c, uv, col, 0, white, true);
  }
}

// Turns tags into quads facing the camera. They are drawn without a depth test, so their order in
// the list alone decides which covers which.
void RendererGl::buildBillboards(const RenderWorld& world) {
  // Nearest last, so a close tag is drawn over a far one.
  std::vector<const Billboard*> order(world.billboards().begin(), world.billboards().end());
  std::sort(order.begin(), order.end(), [&](const Billboard* a, const Billboard* b) {
    return (a->anchor() - eye_).sqrMagnitude() > (b->anchor() - eye_).sqrMagnitude();
  });
  std::vector<PlacedGlyph> glyphs;
  const FontAtlas& font = nameTagFont().atlas;
  for (const Billboard* bb : order) {
    if (!bb->visible) continue;
    Vector3 anchor = bb->anchor();
    // Skips tags behind the camera or almost at it.
    if (Vector3::Dot(anchor - eye_, camForward_) <= 0.1f) continue;
    if (bb->image != 0) {
      Vector3 r = camRight_ * (bb->imageSize.x * 0.5f), u = camUp_ * bb->imageSize.y;
      // The picture stands on this point; with text present it is raised by 0.7 of the text size
      // to clear the line.
      Vector3 base = anchor + camUp_ * (bb->text.empty() ? 0.0f : bb->size * 0.7f);
      Vector3 c[4] = {base - r + u, base + r + u, base + r, base - r};
      const float uv[4] = {0, 0, 1, 1};
      // Mode 4 is kind 0 with the no-fog bit, so pictures keep their colours at any distance.
      addQuad(c, uv, bb->imageColor, 0 + 4, textures_.get(bb->image), false);
    }
    if (bb->text.empty() || !font.loaded()) continue;
    glyphs.clear();
    float advance = font.layout(bb->text, glyphs);
    // Tags keep a readable size on screen: near ones shrink, far ones grow, within limits.
    float dist = std::max(0.1f, Vector3::Dot(anchor - eye_, camForward_));
    // World units per atlas pixel. The factor is 1 at distance 12 and follows the distance from
    // 6.6 to 21.6, which holds the size on screen steady. At distance 3 it stays at 0.55 and at 24
    // at 1.8, so the tag again shrinks or grows with perspective.
    float scale = bb->size * std::clamp(dist / 12.0f, 0.55f, 1.8f) / FontAtlas::kPixelHeight;
    // Centre the line on the anchor: pixels → world along the camera's right and up.
    float ox = -advance * 0.5f, oy = -font.ascent() * 0.5f;
    // Glyph y runs downwards, so it is subtracted along the camera's up axis.
    auto world3 = [&](float px, float py) {
      return anchor + camRight_ * ((px + ox) * scale) - camUp_ * ((py - oy) * scale);
    };
    // The outline first, on glyph boxes grown by its reach; then the glyphs over it.
    const float grow = float(FontAtlas::kOutline);
    // The same reach as a share of the atlas. Box and texture window must grow together, or the
    // outline would be stretched against its letter.
    const float du = grow / float(FontAtlas::kAtlasWidth), dv = grow / float(FontAtlas::kAtlasHeight);
    // The outlines of the whole line are added before the first letter, so one letter's rim cannot
    // cover its neighbour.
    if (bb->outlineColor.a > 0)
      for (const PlacedGlyph& g : glyphs) {
        Vector3 c[4] = {world3(g.x0 - grow, g.y0 - grow), world3(g.x1 + grow, g.y0 - grow), world3(g.x1 + grow, g.y1 + grow),
                        world3(g.x0 - grow, g.y1 + grow)};
        const float uv[4] = {g.u0 - du, g.v0 - dv, g.u1 + du, g.v1 + dv};
        addQuad(c, uv, bb->outlineColor, 3 + 4, fontTex_, false);
      }
    for (const PlacedGlyph& g : glyphs) {
      Vector3 c[4] = {world3(g.x0, g.y0), world3(g.x1, g.y0), world3(g.x1, g.y1), world3(g.x0, g.y1)};
      const float uv[4] = {g.u0, g.v0, g.u1, g.v1};
      addQuad(c, uv, bb->color, 2 + 4, fontTex_, false);
    }
  }
}

// Uploads the sprite list once and draws it batch by batch, blended and without writing depth.
void RendererGl::drawSprites(const RenderWorld& world) {
  if (sprites_.empty()) return;
  const RenderSettings& st = world.settings;
  // Uniforms belong to a program, so all three get the camera and fog, whichever kinds the batches
  // turn out to use.
  for (GlProgram& p : sprite_) {
    p.use();
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, viewProj_.m);
    setVec3(p.uniform("uEye"), eye_);
    glUniform2f(p.uniform("uFog"), st.fogStart, st.fogEnd);
    setColor3(p.uniform("uFogColor"), st.fogColor);
    glUniform1f(p.uniform("uGround"), clipHeight());
  }
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  size_t bytes = sprites_.size() * sizeof(SpriteVertex);
  if (bytes > spriteCapacity_) spriteCapacity_ = std::max(bytes, spriteCapacity_ * 2);
  // Fresh storage on each call, for the same reason as the instance buffer: two sprite passes
  // share it within a frame.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(spriteCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), sprites_.data());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, fontTex_ ? fontTex_ : textures_.white());
  // Unit 0 must be the active one from here on, since the loop binds pictures to it; the font
  // stays on unit 1.
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls sprites slightly towards the camera in depth, so shadows and trails lying on a surface
  // do not flicker against it.
  glPolygonOffset(-1.0f, -2.0f);
  const GlProgram* bound = nullptr;
  for (const SpriteBatch& b : batches_) {
    if (b.depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    const GlProgram* want = &sprite_[int(b.kind)];
    if (want != bound) want->use(), bound = want;
    // Only pictures need a binding: decals sample no texture, and letters read the atlas already
    // bound to unit 1.
    if (b.kind == SpriteKind::Image) glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++stats_.drawCalls;
    stats_.triangles += b.count / 3;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace flurry::app
