/*
 * Places tags greedily in the order given: each one tries a short list of vertical moves against
 * the rects already taken, and a placed tag joins that list as an obstacle for the later ones.
 * Earlier tags therefore never move for later ones, and a hidden tag blocks nothing.
 */
#include "platform/tag_layout.h"

#include <algorithm>
#include <cmath>

namespace flurry::TagLayout {

bool overlaps(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::vector<Placement> separate(const std::vector<UiRect>& tags, const std::vector<UiRect>& keepOut, float screenH,
                                float maxShift, float screenW) {
  std::vector<Placement> out(tags.size());
  std::vector<UiRect> taken(keepOut.begin(), keepOut.end());
  for (size_t i = 0; i < tags.size(); ++i) {
    // A skipped rect keeps the default placement, shown with no shift, and never becomes an
    // obstacle.
    if (!(tags[i].w > 0 && tags[i].h > 0) || !std::isfinite(tags[i].x + tags[i].y + tags[i].w + tags[i].h)) continue;
    float dx = 0;
    if (screenW > 0 && tags[i].w <= screenW) dx = std::clamp(tags[i].x, 0.0f, screenW - tags[i].w) - tags[i].x;
    const UiRect t{tags[i].x + dx, tags[i].y, tags[i].w, tags[i].h};
    const float reach = maxShift >= 0 ? maxShift : 3.0f * t.h;
    auto freeAt = [&](float dy) {
      const UiRect r{t.x, t.y + dy, t.w, t.h};
      if (r.y < 0 || r.y + r.h > screenH) return false;
      for (const UiRect& o : taken)
        if (overlaps(r, o)) return false;
      return true;
    };
    // The candidates: where it stands, and just over or just under everything in its column.
    std::vector<float> moves{0.0f};
    // With a tag at y 100, height 20, and an obstacle at y 90, height 20, the moves are -34 (up)
    // and 14 (down), so 14 is tried first.
    for (const UiRect& o : taken) {
      if (o.x >= t.x + t.w || t.x >= o.x + o.w) continue;
      moves.push_back(o.y - kGap - t.h - t.y);
      moves.push_back(o.y + o.h + kGap - t.y);
    }
    // Nearest first; between two equally near, up, so a stack grows over the racers' heads.
    std::stable_sort(moves.begin(), moves.end(), [](float a, float b) {
      if (std::fabs(a) != std::fabs(b)) return std::fabs(a) < std::fabs(b);
      return a < b;
    });
    Placement& p = out[i];
    p.shown = false;
    for (float dy : moves) {
      // The moves are sorted by distance, so all later ones are too far as well.
      if (std::fabs(dy) > reach) break;
      if (freeAt(dy)) {
        p = {dx, dy, true};
        break;
      }
    }
    if (p.shown) taken.push_back({t.x, t.y + p.dy, t.w, t.h});
  }
  return out;
}

}  // namespace flurry::TagLayout
