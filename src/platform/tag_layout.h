#pragma once
// Keeps floating name tags apart on screen. Tags come in priority order (the nearest racer
// first); a tag past the screen's left or right edge first slides in sideways until it is whole
// on screen; then each keeps its own spot if it is free, else it moves straight up or down to the
// nearest free spot (stacking over or under the tags already placed), never into a keep-out rect
// (the HUD) and never off the screen's top or bottom. A tag with no free spot within `maxShift` of its
// own is not shown rather than drawn over another or far from its racer.
//
// All rects are screen pixels, origin top left, y down.
#include <vector>

#include "platform/ui_draw_list.h"

namespace flurry::TagLayout {

/// Where one tag goes.
struct Placement {
  /// Pixels to move the tag right (negative: left), to bring it inside the screen's sides.
  float dx = 0;
  /// Pixels to move the tag down (negative: up).
  float dy = 0;
  /// False: no free spot near enough; the tag is not drawn.
  bool shown = true;
};

/// Pixels kept between two tags stacked on each other.
inline constexpr float kGap = 4.0f;

/// Places `tags` (priority order) clear of each other and of `keepOut`, inside the screen's
/// height `screenH` and, when `screenW` > 0, its width (a tag wider than the screen keeps its x).
/// `maxShift`: the farthest a tag may move up or down, pixels (negative: 3 tag heights).
/// Returns one placement per tag, in the same order. Empty or NaN rects are left where they are.
std::vector<Placement> separate(const std::vector<UiRect>& tags, const std::vector<UiRect>& keepOut, float screenH,
                                float maxShift = -1.0f, float screenW = 0.0f);

/// The two rects share some area (touching edges do not count).
bool overlaps(const UiRect& a, const UiRect& b);

}  // namespace flurry::TagLayout
