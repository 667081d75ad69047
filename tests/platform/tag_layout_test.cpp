#include "platform/tag_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace flurry;
using TagLayout::overlaps;
using TagLayout::separate;

namespace {

constexpr float kScreenH = 720;

std::vector<UiRect> placedRects(const std::vector<UiRect>& tags, const std::vector<TagLayout::Placement>& p) {
  std::vector<UiRect> out;
  for (size_t i = 0; i < tags.size(); ++i)
    if (p[i].shown) out.push_back({tags[i].x + p[i].dx, tags[i].y + p[i].dy, tags[i].w, tags[i].h});
  return out;
}

void expectApart(const std::vector<UiRect>& shown, const std::vector<UiRect>& keepOut) {
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_GE(shown[i].y, 0) << i;
    EXPECT_LE(shown[i].y + shown[i].h, kScreenH) << i;
    for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_FALSE(overlaps(shown[i], shown[j])) << i << " and " << j;
    for (const UiRect& k : keepOut) EXPECT_FALSE(overlaps(shown[i], k)) << i << " over the HUD";
  }
}

}  // namespace

// The start line: four racers side by side, their tags crowding one another.
TEST(TagLayout, FourTagsAtTheStartLineEndUpApartAndTheNearestKeepsItsPlace) {
  const std::vector<UiRect> tags = {{560, 300, 160, 40}, {480, 290, 160, 30}, {620, 292, 160, 30}, {700, 300, 160, 30}};
  const auto p = separate(tags, {}, kScreenH);
  ASSERT_EQ(p.size(), tags.size());
  EXPECT_TRUE(p[0].shown);
  EXPECT_EQ(p[0].dy, 0.0f) << "the nearest tag stays over its racer";
  for (const auto& one : p) {
    EXPECT_TRUE(one.shown);
    EXPECT_LE(std::fabs(one.dy), 3 * 40.0f);
  }
  expectApart(placedRects(tags, p), {});
}

TEST(TagLayout, TagsStayOutOfTheHudAndOnTheScreen) {
  struct Case {
    const char* what;
    std::vector<UiRect> tags;
    std::vector<UiRect> hud;
  };
  const std::vector<Case> cases = {
      // A far racer's tag right under the coin counter moves down, clear of it.
      {"under the counter", {{600, 20, 160, 30}}, {{560, 10, 240, 60}}},
      // At the very top of the screen with the counter beside: it may not go up off screen.
      {"top edge", {{300, 2, 160, 30}, {310, 10, 160, 30}}, {{560, 10, 240, 60}}},
      // Near the bottom: the second tag stacks above the first, not below the screen's edge.
      {"bottom edge", {{300, 684, 160, 30}, {320, 680, 160, 30}}, {}},
      // A free tag is left alone.
      {"free", {{100, 400, 160, 30}}, {{560, 10, 240, 60}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto p = separate(c.tags, c.hud, kScreenH);
    for (const auto& one : p) EXPECT_TRUE(one.shown);
    expectApart(placedRects(c.tags, p), c.hud);
  }
  EXPECT_EQ(separate({{100, 400, 160, 30}}, {{560, 10, 240, 60}}, kScreenH)[0].dy, 0.0f);
}

TEST(TagLayout, ATagWithNoRoomNearItsRacerIsNotDrawnAndBadRectsAreLeftAlone) {
  // The HUD covers the whole column the tag could move in.
  const std::vector<UiRect> hud = {{0, 0, 1280, 720}};
  auto p = separate({{300, 300, 160, 30}}, hud, kScreenH);
  EXPECT_FALSE(p[0].shown);

  // Ten tags on one spot: the ones beyond three heights of shifting are dropped, never piled.
  std::vector<UiRect> crowd(10, UiRect{300, 300, 160, 30});
  p = separate(crowd, {}, kScreenH);
  int shown = 0;
  for (const auto& one : p) shown += one.shown;
  EXPECT_GT(shown, 1);
  EXPECT_LT(shown, 10);
  expectApart(placedRects(crowd, p), {});

  p = separate({{NAN, 0, 10, 10}, {0, 0, 0, 0}}, {}, kScreenH);
  EXPECT_TRUE(p[0].shown && p[0].dy == 0.0f);
  EXPECT_TRUE(p[1].shown && p[1].dy == 0.0f);
}

// A portrait screen: the outer racers' tags hang over its sides. They slide in until whole, and a
// tag that slid onto its neighbour's spot stacks instead of covering it.
TEST(TagLayout, TagsPastTheScreensSidesSlideInAndStillKeepApart) {
  constexpr float kW = 540;
  const std::vector<UiRect> tags = {{200, 360, 120, 34}, {-40, 362, 120, 34}, {470, 362, 120, 34}, {360, 362, 120, 34}};
  const auto p = separate(tags, {}, kScreenH, -1.0f, kW);
  const std::vector<UiRect> shown = placedRects(tags, p);
  ASSERT_EQ(shown.size(), tags.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_GE(shown[i].x, 0.0f) << i;
    EXPECT_LE(shown[i].x + shown[i].w, kW) << i;
  }
  EXPECT_EQ(p[0].dx, 0.0f) << "a tag inside the screen keeps its x";
  EXPECT_EQ(p[1].dx, 40.0f);
  EXPECT_EQ(p[2].dx, -50.0f);
  expectApart(shown, {});
  // Without a width (or a tag wider than the screen) nothing moves sideways.
  EXPECT_EQ(separate({{-40, 362, 120, 34}}, {}, kScreenH)[0].dx, 0.0f);
  EXPECT_EQ(separate({{-40, 362, 620, 34}}, {}, kScreenH, -1.0f, kW)[0].dx, 0.0f);
}
