/*
 * Reads a TrueType file, packs its glyphs into one alpha atlas and answers glyph, width and UTF-8
 * questions from the resulting table. The constructor does the baking inside prepared()'s static,
 * so the language guarantees that it runs once and that concurrent callers wait for it. main()
 * then takes a copy and registers the pixels with UiTextures. When a bake step fails the atlas
 * stays empty and the texture id 0, while the advances set beforehand keep measuring.
 */
#include "platform/font.h"

#include <fstream>
#include <iterator>

#include "platform/log.h"

// Internal linkage keeps the library's symbols clear of any other copy linked into the app.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace flurry {
namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kAtlasW = 1024, kAtlasH = 1024;
}  // namespace

Font& Font::main() {
  // The atlas joins UiTextures here, on the thread that draws, however early it was baked.
  static Font f = [] {
    Font& baked = prepared();
    Font out = baked;
    if (!baked.atlas_.rgba.empty()) out.texture_ = UiTextures::add(std::move(baked.atlas_));
    // The copy above brought its own pixels along, 1024 x 1024 x 4 bytes; only the metrics and the
    // texture id are needed from here on.
    out.atlas_ = {};
    return out;
  }();
  return f;
}

Font& Font::prepared() {
  static Font f;
  return f;
}

void Font::prepare() { prepared(); }

Font::Font() {
  glyphs_.resize(256);
  // Until a font is read, text still measures: half an em per character.
  for (auto& g : glyphs_) g.advance = bakeSize_ * 0.5f;
  fallback_.advance = bakeSize_ * 0.5f;
  ascent_ = bakeSize_ * 0.8f;
  lineHeight_ = bakeSize_ * 1.2f;

  std::ifstream in(kFontPath, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    Log::error(std::string("Font: cannot read ") + kFontPath + "; text will not be drawn");
    return;
  }
  float scale = stbtt_ScaleForPixelHeight(&info, bakeSize_);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  ascent_ = asc * scale;
  // desc is negative below the baseline, so asc - desc is the full height, which the scale makes
  // 64 pixels; the font's line gap comes on top.
  lineHeight_ = (asc - desc + gap) * scale;

  std::vector<unsigned char> alpha(size_t(kAtlasW) * kAtlasH);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, alpha.data(), kAtlasW, kAtlasH, 0, 1, nullptr)) {
    Log::error("Font: cannot start the atlas; text will not be drawn");
    return;
  }
  stbtt_packedchar ascii[95], latin[96];
  stbtt_pack_range ranges[2] = {};
  ranges[0].font_size = bakeSize_;
  ranges[0].first_unicode_codepoint_in_range = 32;
  ranges[0].num_chars = 95;
  ranges[0].chardata_for_range = ascii;
  ranges[1].font_size = bakeSize_;
  ranges[1].first_unicode_codepoint_in_range = 160;
  ranges[1].num_chars = 96;
  ranges[1].chardata_for_range = latin;
  int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges, 2);
  stbtt_PackEnd(&pc);
  if (!ok) {
    Log::error("Font: atlas too small for the glyphs; text will not be drawn");
    return;
  }
  auto take = [&](const stbtt_packedchar& p) {
    FontGlyph g;
    g.advance = p.xadvance;
    g.x0 = p.xoff;
    g.y0 = p.yoff;
    g.x1 = p.xoff2;
    g.y1 = p.yoff2;
    g.uv = {p.x0 / float(kAtlasW), p.y0 / float(kAtlasH), (p.x1 - p.x0) / float(kAtlasW),
            (p.y1 - p.y0) / float(kAtlasH)};
    g.visible = p.x1 > p.x0 && p.y1 > p.y0;
    return g;
  };
  for (int i = 0; i < 95; ++i) glyphs_[size_t(32 + i)] = take(ascii[i]);
  for (int i = 0; i < 96; ++i) glyphs_[size_t(160 + i)] = take(latin[i]);
  fallback_ = glyphs_['?'];

  UiTexture tex;
  tex.width = kAtlasW;
  tex.height = kAtlasH;
  tex.rgba.resize(alpha.size() * 4);
  for (size_t i = 0; i < alpha.size(); ++i) {
    tex.rgba[i * 4 + 0] = tex.rgba[i * 4 + 1] = tex.rgba[i * 4 + 2] = 255;
    tex.rgba[i * 4 + 3] = alpha[i];
  }
  atlas_ = std::move(tex);
}

const FontGlyph& Font::glyph(char32_t c) const {
  if (c == U'\t') c = U' ';
  // Codes 0 to 31 and 127 to 159 have slots in the table but no baked glyph, so they take the
  // fallback like anything past 255.
  if (c < glyphs_.size() && (c >= 160 || (c >= 32 && c < 127))) return glyphs_[c];
  return fallback_;
}

float Font::measure(std::string_view text, float size) const {
  float w = 0;
  for (char32_t c : decode(text)) w += glyph(c).advance;
  // Plain sum of advances, without kerning: two characters of 32 at bake size 64 measure 64 * 16 /
  // 64 = 16 at size 16.
  return w * size / bakeSize_;
}

std::u32string Font::decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // n counts the continuation bytes the lead byte promises: C3 A9 gives n = 1, then (3 << 6) |
    // 0x29 = 0xE9.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || (n > 0 && i + size_t(n) >= s.size())) {
      out.push_back(U'?');
      ++i;
      continue;
    }
    char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
    bool bad = false;
    for (int k = 1; k <= n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((cc >> 6) != 2) {
        bad = true;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (bad) {
      out.push_back(U'?');
      // Skips the lead byte alone, so a valid character after it survives: C3 41 reads as '?' then
      // 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(n) + 1;
  }
  return out;
}

}  // namespace flurry
