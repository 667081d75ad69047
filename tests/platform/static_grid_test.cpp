#include "platform/static_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace flurry;

namespace {
std::vector<int> found(StaticGrid& g, Vector3 lo, Vector3 hi) {
  std::vector<int> out;
  g.query(lo, hi, [&](int id, Vector3, Vector3) { out.push_back(id); });
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

TEST(StaticGrid, QueriesNameEachOverlappingBoxOnceWhateverItsSizeOrPlace) {
  StaticGrid g(2.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  g.insert(0, {0, 0, 0}, {1, 1, 1});            // one cell
  g.insert(1, {-3, 0, -3}, {3, 1, 3});          // several cells
  g.insert(2, {-500, -1, -500}, {500, 0, 500});  // wider than a cell list should hold
  g.insert(3, {10, 5, 10}, {11, 6, 11});        // high above the others
  g.insert(4, {nan, 0, 0}, {1, 1, 1});          // not a number: filed, overlaps nothing
  EXPECT_EQ(g.size(), 5u);

  struct Case {
    Vector3 lo, hi;
    std::vector<int> ids;
  } cases[] = {
      {{0.5f, 0.5f, 0.5f}, {0.6f, 0.6f, 0.6f}, {0, 1}},
      {{2.5f, 0.5f, 2.5f}, {2.6f, 0.6f, 2.6f}, {1}},
      {{2.5f, -0.5f, 2.5f}, {2.6f, 0.6f, 2.6f}, {1, 2}},
      {{10.2f, 0.5f, 10.2f}, {10.4f, 1, 10.4f}, {}},  // under box 3
      {{10.2f, 5.5f, 10.2f}, {10.4f, 5.6f, 10.4f}, {3}},
      {{-400, -2, -400}, {400, 10, 400}, {0, 1, 2, 3}},  // across the level
  };
  for (const Case& c : cases) EXPECT_EQ(found(g, c.lo, c.hi), c.ids);

  g.insert(0, {20, 0, 20}, {21, 1, 21});  // moved: found where it is now only
  EXPECT_EQ(found(g, {0.5f, 0.5f, 0.5f}, {0.6f, 0.6f, 0.6f}), (std::vector<int>{1}));
  EXPECT_EQ(found(g, {20.5f, 0.5f, 20.5f}, {20.6f, 0.6f, 20.6f}), (std::vector<int>{0}));
  g.erase(1);
  g.erase(2);
  g.erase(2);  // twice is harmless
  EXPECT_EQ(found(g, {-400, -2, -400}, {400, 10, 400}), (std::vector<int>{0, 3}));
  EXPECT_FALSE(g.contains(1));
  EXPECT_TRUE(g.contains(0));
  EXPECT_EQ(g.size(), 3u);
}
