#include "app/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "stb_truetype.h"

#include "platform/log.h"

namespace flurry::app {

namespace {
constexpr int kFirst = 32, kCount = 95;
}

bool FontAtlas::load(const std::string& ttfPath) {
  std::ifstream in(ttfPath, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (ttf.size() < 1024) {
    Log::error("font " + ttfPath + " cannot be read; name tags are drawn without text");
    return false;
  }
  std::vector<std::uint8_t> px(size_t(kAtlasWidth) * kAtlasHeight);
  chars_.assign(sizeof(stbtt_packedchar) * kCount, 0);
  auto* packed = reinterpret_cast<stbtt_packedchar*>(chars_.data());
  // Glyphs sit kOutline + 1 pixels apart, so each one's outline stays inside its own box.
  stbtt_pack_context pc;
  bool ok = stbtt_PackBegin(&pc, px.data(), kAtlasWidth, kAtlasHeight, 0, 2 * kOutline + 2, nullptr) != 0;
  ok = ok && stbtt_PackFontRange(&pc, ttf.data(), 0, kPixelHeight, kFirst, kCount, packed) != 0;
  if (ok) stbtt_PackEnd(&pc);
  if (!ok) {
    Log::error("font " + ttfPath + " is not a font stb_truetype can read; name tags are drawn without text");
    chars_.clear();
    return false;
  }
  stbtt_aligned_quad q;
  float x = 0, y = 0;
  stbtt_GetPackedQuad(packed, kAtlasWidth, kAtlasHeight, 'H' - kFirst, &x, &y, &q, 0);
  ascent_ = -q.y0;

  // The outline: each pixel takes the strongest glyph pixel within reach, fading over its last
  // pixel so the edge is soft. Most of the atlas is empty, so spread from the inked pixels.
  std::vector<std::uint8_t> out(px.size(), 0);
  const float reach = float(kOutline) - 0.5f;
  float weight[2 * kOutline + 1][2 * kOutline + 1];
  for (int dy = -kOutline; dy <= kOutline; ++dy)
    for (int dx = -kOutline; dx <= kOutline; ++dx)
      weight[dy + kOutline][dx + kOutline] = std::clamp(reach + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
  for (int sy = 0; sy < kAtlasHeight; ++sy)
    for (int sx = 0; sx < kAtlasWidth; ++sx) {
      const std::uint8_t c = px[size_t(sy) * kAtlasWidth + size_t(sx)];
      if (!c) continue;
      for (int dy = -kOutline; dy <= kOutline; ++dy) {
        int y = sy + dy;
        if (y < 0 || y >= kAtlasHeight) continue;
        for (int dx = -kOutline; dx <= kOutline; ++dx) {
          int x = sx + dx;
          if (x < 0 || x >= kAtlasWidth) continue;
          auto v = std::uint8_t(float(c) * weight[dy + kOutline][dx + kOutline]);
          std::uint8_t& o = out[size_t(y) * kAtlasWidth + size_t(x)];
          if (v > o) o = v;
        }
      }
    }
  pixels_ = std::move(px);
  outline_ = std::move(out);
  return true;
}

float FontAtlas::layout(std::string_view text, std::vector<PlacedGlyph>& out) const {
  if (!loaded()) return 0;
  auto* packed = reinterpret_cast<const stbtt_packedchar*>(chars_.data());
  float x = 0, y = 0;
  for (char ch : text) {
    int c = static_cast<unsigned char>(ch);
    if ((c & 0xC0) == 0x80) continue;  // the tail of a UTF-8 sequence: its lead byte shows as one '?'
    if (c < kFirst || c >= kFirst + kCount) c = '?';
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(packed, kAtlasWidth, kAtlasHeight, c - kFirst, &x, &y, &q, 0);
    if (c != ' ') out.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1});
  }
  return x;
}

}  // namespace flurry::app
