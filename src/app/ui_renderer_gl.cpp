/*
 * Turns a list of UI quads into instanced OpenGL draws, blended in list order over what the
 * framebuffer already holds. Each render converts the quads to per-instance records, uploads them
 * in one go, then walks the list and issues one draw per run of neighbours that share texture,
 * clip and shader. Quads are expanded to corners in the vertex shader, so no vertex data exists
 * beyond the records. init must succeed before render draws anything, and both it and the
 * destructor need the GL context current.
 */
#include "app/ui_renderer_gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/gl_texture_cache.h"
#include "platform/ui_draw_list.h"

namespace flurry::app {

namespace {
// Six vertices make two triangles from gl_VertexID alone: 0, 1, 2 are the corners (0,0), (1,0),
// (1,1) and 3, 4, 5 are (0,0), (1,1), (0,1). The last line flips y, since the list counts down
// from the top: y = 0 lands at +1 in clip space and y = uScreen.y at -1.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec4 iRect;
layout(location = 1) in vec4 iUv;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iParams;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vParams;
flat out vec2 vSize;
void main() {
  vec2 corner = vec2((gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4) ? 1.0 : 0.0,
                     (gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5) ? 1.0 : 0.0);
  vec2 px = iRect.xy + corner * iRect.zw;
  vLocal = corner * iRect.zw;
  vSize = iRect.zw;
  vUv = iUv.xy + corner * iUv.zw;
  vColor = iColor;
  vParams = iParams;
  gl_Position = vec4(px.x / uScreen.x * 2.0 - 1.0, 1.0 - px.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The distance d is negative inside the rounded box. For a 20 by 20 quad with radius 4, the
// extreme corner has q = (4, 4), so d = 5.66 - 4 = 1.66 and its alpha becomes 0, while the middle
// of an edge has d = 0 and keeps half. The radius is capped at half the shorter side, which turns
// larger values into a pill or circle.
const char* kUiFs = R"(#version 330 core
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vParams;
flat in vec2 vSize;
uniform sampler2D uTex;
uniform int uTextured;
out vec4 oColor;
const float PI = 3.14159265;
void main() {
  // Plain quads skip the texture fetch: most of the HUD is flat colour, and on a software
  // rasteriser every fetch counts.
  vec4 c = uTextured != 0 ? vColor * texture(uTex, vUv) : vColor;
  // Rounded box distance field, one pixel of antialiasing at the edge.
  float r = min(vParams.x, 0.5 * min(vSize.x, vSize.y));
  if (r > 0.0) {
    vec2 q = abs(vLocal - 0.5 * vSize) - (0.5 * vSize - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  int mode = int(vParams.y + 0.5);
  float amount = vParams.z;
  int origin = int(vParams.w + 0.5);
  bool ccw = origin >= 4;
  origin = origin & 3;
  if (mode == 1) {  // horizontal: origin 0 left, 1 right
    float t = vLocal.x / max(vSize.x, 1e-3);
    if (origin == 1) t = 1.0 - t;
    if (t > amount) discard;
  } else if (mode == 2) {  // vertical: origin 0 bottom, 1 top (y grows down on screen)
    float t = 1.0 - vLocal.y / max(vSize.y, 1e-3);
    if (origin == 1) t = 1.0 - t;
    if (t > amount) discard;
  } else if (mode == 3) {  // radial: starts at bottom / right / top / left, sweeps clockwise
    if (amount < 1.0) {
      vec2 p = vLocal - 0.5 * vSize;
      p.y = -p.y;  // y up, so angles read as on a clock face
      float a = atan(p.y, p.x);                      // counter-clockwise from the right
      float start = (origin == 0) ? -0.5 * PI : (origin == 1) ? 0.0 : (origin == 2) ? 0.5 * PI : PI;
      float sweep = ccw ? (a - start) : (start - a);  // clockwise turns the angle down
      sweep = mod(sweep, 2.0 * PI) / (2.0 * PI);
      if (sweep > amount) discard;
    }
  }
  if (c.a < 0.002) discard;
  oColor = c;
}
)";
// The same picture for a quad with square corners and no fill, which is most of them (every
// glyph and its outline copies): the distance field and the fill modes cost a software
// rasteriser per pixel even where they change nothing.
const char* kUiPlainFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uTextured;
out vec4 oColor;
void main() {
  vec4 c = uTextured != 0 ? vColor * texture(uTex, vUv) : vColor;
  if (c.a < 0.002) discard;
  oColor = c;
}
)";

bool isPlain(const UiQuad& q) { return q.cornerRadius <= 0.0f && q.fill == UiFill::None; }
}  // namespace

UiRendererGl::~UiRendererGl() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// vao_ is created only after both programs build, so a failed init leaves it 0 and render returns
// early.
bool UiRendererGl::init() {
  if (!program_.build("ui", kUiVs, kUiFs) || !plain_.build("ui plain", kUiVs, kUiPlainFs)) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  for (int a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(GLuint(a));
    // Divisor 1 advances the attribute once per instance, so all six vertices of a quad read the
    // same record. The locations 0 to 3 match the shader's layout.
    glVertexAttribDivisor(GLuint(a), 1);
  }
  glBindVertexArray(0);
  for (const GlProgram* p : {&program_, &plain_}) {
    p->use();
    // Samplers stay on unit 0 for good, which is the unit render makes active before binding
    // textures.
    glUniform1i(p->uniform("uTex"), 0);
  }
  return true;
}

void UiRendererGl::render(const UiDrawList& list, GlTextureCache& textures, int width, int height) {
  drawCalls_ = 0;
  if (list.quads.empty() || width <= 0 || height <= 0 || !vao_) return;
  const float sw = list.screenWidth > 0 ? float(list.screenWidth) : float(width);
  const float sh = list.screenHeight > 0 ? float(list.screenHeight) : float(height);
  // Only the scissor boxes need this scale, as they are given in framebuffer pixels; quads are
  // stretched by dividing by uScreen. A list 1280 wide on a 1920 framebuffer gives kx = 1.5.
  const float kx = float(width) / sw, ky = float(height) / sh;

  instances_.clear();
  instances_.reserve(list.quads.size());
  for (const UiQuad& q : list.quads) {
    QuadInstance in;
    in.rect[0] = q.rect.x, in.rect[1] = q.rect.y, in.rect[2] = q.rect.w, in.rect[3] = q.rect.h;
    in.uv[0] = q.uv.x, in.uv[1] = q.uv.y, in.uv[2] = q.uv.w, in.uv[3] = q.uv.h;
    in.color[0] = q.color.r, in.color[1] = q.color.g, in.color[2] = q.color.b, in.color[3] = q.color.a;
    // A NaN would pass through clamp unchanged, so non-finite amounts are caught first and count
    // as full.
    float amount = std::isfinite(q.fillAmount) ? std::clamp(q.fillAmount, 0.0f, 1.0f) : 1.0f;
    in.params[0] = std::max(0.0f, q.cornerRadius);
    in.params[1] = float(int(q.fill));
    in.params[2] = amount;
    // Origin and direction share one float: origin 2 counter-clockwise is sent as 6, which the
    // shader splits into 6 >= 4 and 6 & 3 = 2.
    in.params[3] = float((q.fillOrigin & 3) + (q.fillClockwise ? 0 : 4));
    instances_.push_back(in);
  }

  // The order matters: program_ comes last and so is the one in use when the loop starts, as bound
  // assumes.
  for (const GlProgram* p : {&plain_, &program_}) {
    p->use();
    glUniform2f(p->uniform("uScreen"), sw, sh);
  }
  const GLint texturedLoc = program_.uniform("uTextured"), plainTexturedLoc = plain_.uniform("uTextured");
  const GlProgram* bound = &program_;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = instances_.size() * sizeof(QuadInstance);
  // Growth at least doubles, so a slowly lengthening list seldom changes the size: with 6400 bytes
  // held, a need for 7040 gives 12800.
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  // Passing null asks for fresh storage, so the upload need not wait for draws still reading the
  // previous contents.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances_.data());

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the framebuffer's alpha accumulates coverage instead of
  // being multiplied by the source alpha twice.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);

  // The plain shader from the second frame on: the driver compiles a shader at its first draw,
  // and the first frame (the end of start-up) need not wait for one more.
  const bool plainToo = framesDrawn_++ > 0;
  // False for every quad in the first drawn frame, so program_ then draws them all and runs are
  // not split by shader.
  auto plainHere = [&](const UiQuad& q) { return plainToo && isPlain(q); };
  // Consecutive quads with the same texture, clip and program go in one instanced draw. What
  // lies under a quad that covers the screen is never seen: drawing starts at it.
  size_t i = size_t(std::max(0, list.cover()));
  // Only neighbours are merged, never reordered, because blending depends on what was drawn
  // before.
  while (i < list.quads.size()) {
    const UiQuad& first = list.quads[i];
    const bool plain = plainHere(first);
    size_t j = i + 1;
    auto sameClip = [](const UiRect& a, const UiRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
    while (j < list.quads.size() && list.quads[j].texture == first.texture && sameClip(list.quads[j].clip, first.clip) &&
           plainHere(list.quads[j]) == plain)
      ++j;
    // Scissor in GL's bottom-left pixels, clamped to the screen.
    double cx0 = std::clamp(double(first.clip.x) * kx, 0.0, double(width));
    double cy0 = std::clamp(double(first.clip.y) * ky, 0.0, double(height));
    double cx1 = std::clamp((double(first.clip.x) + double(first.clip.w)) * kx, 0.0, double(width));
    double cy1 = std::clamp((double(first.clip.y) + double(first.clip.h)) * ky, 0.0, double(height));
    // An empty or off-screen clip skips the whole run, but i still moves on to j below.
    if (cx1 > cx0 && cy1 > cy0) {
      int x0 = int(std::floor(cx0)), x1 = int(std::ceil(cx1));
      int y0 = int(std::floor(cy0)), y1 = int(std::ceil(cy1));
      // Edges were rounded outwards, so partly covered pixels are kept. GL counts from the bottom:
      // with height 1080, rows 100 to 300 from the top start at 780.
      glScissor(x0, height - y1, x1 - x0, y1 - y0);
      const GlProgram* want = plain ? &plain_ : &program_;
      if (want != bound) want->use(), bound = want;
      glBindTexture(GL_TEXTURE_2D, textures.get(first.texture));
      // The uniform belongs to the program in use, so this must follow the switch above. Texture 0
      // means flat colour.
      glUniform1i(plain ? plainTexturedLoc : texturedLoc, first.texture != 0 ? 1 : 0);
      // GL 3.3 has no base-instance draw, so the attribute pointers are moved to the run's first
      // record instead. A record is 16 floats, so a run starting at quad 10 begins at byte 640.
      // The pointers refer to the buffer bound to GL_ARRAY_BUFFER at this moment, hence the bind
      // before the loop.
      size_t base = i * sizeof(QuadInstance);
      glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(QuadInstance), reinterpret_cast<void*>(base + offsetof(QuadInstance, rect)));
      glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(QuadInstance), reinterpret_cast<void*>(base + offsetof(QuadInstance, uv)));
      glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadInstance), reinterpret_cast<void*>(base + offsetof(QuadInstance, color)));
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(QuadInstance), reinterpret_cast<void*>(base + offsetof(QuadInstance, params)));
      glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(j - i));
      ++drawCalls_;
    }
    i = j;
  }
  // Depth test and face culling are left disabled on return; only scissor and blending are
  // switched back off.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace flurry::app
