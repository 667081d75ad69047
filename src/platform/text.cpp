/*
 * Breaks a string into lines, picks a glyph size, and turns each visible glyph into textured quads
 * appended to the draw context. Measuring, fitting and drawing share breakLines, so they agree on
 * line breaks when given the same size and width. Sizes are canvas units until emit scales them to
 * screen pixels.
 */
#include "platform/text.h"

#include "platform/font.h"

#include <cmath>

namespace flurry {
namespace {

// Splits at '\n', then (when wrapping) at spaces so every line fits `width` (same units as size).
std::vector<std::string> breakLines(const std::string& s, float size, float width, bool wrap) {
  const Font& f = Font::main();
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t nl = s.find('\n', start);
    std::string para = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // Without wrapping, or with a width of 0 or less, a paragraph stays whole; preferredSize
    // relies on this. An empty string still gives one line, and a trailing newline adds an empty
    // one.
    if (!wrap || width <= 0 || f.measure(para, size) <= width) {
      out.push_back(para);
    } else {
      std::string line;
      size_t i = 0;
      while (i <= para.size()) {
        size_t sp = para.find(' ', i);
        std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        // The first word of a line is accepted even when it is too wide, since it cannot be split;
        // without the empty check a blank line would be pushed before it.
        if (!line.empty() && f.measure(candidate, size) > width) {
          out.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        if (sp == std::string::npos) break;
        i = sp + 1;
      }
      out.push_back(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace

std::vector<std::string> Text::lines(float width) const { return breakLines(text, fontSize, width, wrap); }

Vector2 Text::preferredSize() const {
  const Font& f = Font::main();
  auto ls = breakLines(text, fontSize, 0, false);
  float w = 0;
  for (auto& l : ls) w = std::max(w, f.measure(l, fontSize));
  float lh = f.lineHeight() * fontSize / f.bakeSize() * lineSpacing;
  return {w, lh * float(ls.size())};
}

float Text::fittedSize(float width, float height) const {
  if (!bestFit || !(fontSize > minFontSize)) return fontSize;
  const Font& f = Font::main();
  // A size fits only when the height and every line's width do. The width test matters even with
  // wrapping on, because one long word can overflow.
  auto fits = [&](float size) {
    auto ls = breakLines(text, size, width, wrap);
    float lh = f.lineHeight() * size / f.bakeSize() * lineSpacing;
    if (lh * float(ls.size()) > height) return false;
    for (auto& l : ls)
      if (f.measure(l, size) > width) return false;
    return true;
  };
  if (fits(fontSize)) return fontSize;
  float lo = std::max(minFontSize, 1.0f), hi = fontSize;
  // Halves the range until it is at most 0.25 wide: from 16 to 48 that takes 7 steps. lo is either
  // a size that fitted or the minimum, which is returned even if the text overflows there.
  for (int i = 0; i < 16 && hi - lo > 0.25f; ++i) {
    float mid = (lo + hi) * 0.5f;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

void Text::emit(const UiDrawContext& ctx) const {
  const Font& f = Font::main();
  if (text.empty() || !f.loaded() || !(fontSize > 0) || !std::isfinite(fontSize)) return;
  const float units = ctx.pixelsPerUnit > 0 ? ctx.pixelsPerUnit : 1.0f;
  // Glyph height in screen pixels.
  const float px = fittedSize(ctx.rect.w / units, ctx.rect.h / units) * ctx.pixelsPerUnit;
  const float k = px / f.bakeSize();
  auto ls = breakLines(text, px, ctx.rect.w, wrap);
  const float lh = f.lineHeight() * k * lineSpacing;
  const float total = lh * float(ls.size());
  // The anchors are listed row by row, three to a row: LowerCenter is 7, so column 1 and row 2.
  const int col = int(alignment) % 3, row = int(alignment) / 3;
  float top = ctx.rect.y;
  if (row == 1) top += (ctx.rect.h - total) * 0.5f;
  if (row == 2) top += ctx.rect.h - total;
  // Centre the font's own line box: the ascent sits a little above the line's middle.
  const float baseline0 = top + (lh - f.lineHeight() * k) * 0.5f + f.ascent() * k;

  struct Glyph {
    UiRect rect, uv;
  };
  std::vector<Glyph> glyphs;
  for (size_t li = 0; li < ls.size(); ++li) {
    float w = f.measure(ls[li], px);
    float x = ctx.rect.x;
    if (col == 1) x += (ctx.rect.w - w) * 0.5f;
    if (col == 2) x += ctx.rect.w - w;
    float baseline = baseline0 + lh * float(li);
    for (char32_t c : Font::decode(ls[li])) {
      const FontGlyph& g = f.glyph(c);
      if (g.visible)
        glyphs.push_back({{x + g.x0 * k, baseline + g.y0 * k, (g.x1 - g.x0) * k, (g.y1 - g.y0) * k}, g.uv});
      x += g.advance * k;
    }
  }
  auto push = [&](const Glyph& g, float dx, float dy, Color c) {
    UiQuad q;
    q.rect = {g.rect.x + dx, g.rect.y + dy, g.rect.w, g.rect.h};
    q.uv = g.uv;
    q.texture = f.texture();
    q.color = c;
    q.clip = ctx.clip;
    ctx.out->quads.push_back(q);
  };
  if (outlineWidth > 0 && outlineColor.a > 0) {
    const float o = outlineWidth * ctx.pixelsPerUnit;
    // 0.7071 is about 1/√2, so the diagonal copies lie as far from the glyph as the straight ones.
    const float d = o * 0.7071f;
    const float offs[8][2] = {{o, 0}, {-o, 0}, {0, o}, {0, -o}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    Color oc = finalColor(outlineColor, ctx);
    // Every outline copy goes in before any fill, so one glyph's outline never covers its
    // neighbour's face. An outlined glyph costs nine quads.
    for (auto& off : offs)
      for (auto& g : glyphs) push(g, off[0], off[1], oc);
  }
  Color fc = finalColor(color, ctx);
  for (auto& g : glyphs) push(g, 0, 0, fc);
}

}  // namespace flurry
