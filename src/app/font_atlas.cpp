#include "app/font_atlas.h"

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
  chars_.assign(sizeof(stbtt_bakedchar) * kCount, 0);
  auto* baked = reinterpret_cast<stbtt_bakedchar*>(chars_.data());
  int r = stbtt_BakeFontBitmap(ttf.data(), 0, kPixelHeight, px.data(), kAtlasWidth, kAtlasHeight, kFirst, kCount, baked);
  if (r == 0) {
    Log::error("font " + ttfPath + " is not a font stb_truetype can read; name tags are drawn without text");
    chars_.clear();
    return false;
  }
  stbtt_aligned_quad q;
  float x = 0, y = 0;
  stbtt_GetBakedQuad(baked, kAtlasWidth, kAtlasHeight, 'H' - kFirst, &x, &y, &q, 1);
  ascent_ = -q.y0;
  pixels_ = std::move(px);
  return true;
}

float FontAtlas::layout(std::string_view text, std::vector<PlacedGlyph>& out) const {
  if (!loaded()) return 0;
  auto* baked = reinterpret_cast<const stbtt_bakedchar*>(chars_.data());
  float x = 0, y = 0;
  for (char ch : text) {
    int c = static_cast<unsigned char>(ch);
    if ((c & 0xC0) == 0x80) continue;  // the tail of a UTF-8 sequence: its lead byte shows as one '?'
    if (c < kFirst || c >= kFirst + kCount) c = '?';
    stbtt_aligned_quad q;
    stbtt_GetBakedQuad(baked, kAtlasWidth, kAtlasHeight, c - kFirst, &x, &y, &q, 1);
    if (c != ' ') out.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1});
  }
  return x;
}

}  // namespace flurry::app
