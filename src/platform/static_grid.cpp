/*
 * Files boxes by id into square cells on the x/z plane, ignoring height when choosing cells.
 * insert() copies a box into each cell it covers, growing the grid through cover(), or puts it on
 * the wide_ list when cells do not suit it. Each entry remembers which way it went, so erase() can
 * undo exactly that.
 */
#include "platform/static_grid.h"

#include <algorithm>
#include <cmath>

namespace flurry {

bool StaticGrid::cellRange(Vector3 lo, Vector3 hi, int& x0, int& z0, int& x1, int& z1) const {
  constexpr float kLimit = 1e8f;  // cells far past any level; beyond it the index would overflow
  const float v[4] = {lo.x / cell_, lo.z / cell_, hi.x / cell_, hi.z / cell_};
  for (float f : v)
    if (!std::isfinite(f) || std::fabs(f) > kLimit) return false;
  // floor, not truncation, keeps negative cells distinct: with 2-unit cells, x from -1 to 3 covers
  // cells -1 to 1, both ends included.
  x0 = int(std::floor(v[0]));
  z0 = int(std::floor(v[1]));
  x1 = int(std::floor(v[2]));
  z1 = int(std::floor(v[3]));
  return x0 <= x1 && z0 <= z1;
}

void StaticGrid::insert(int id, Vector3 lo, Vector3 hi) {
  if (id < 0) return;
  // Inserting an id again moves its box instead of filing it twice.
  erase(id);
  if (size_t(id) >= entries_.size()) entries_.resize(size_t(id) + 1);
  Entry& e = entries_[size_t(id)];
  e.lo = lo;
  e.hi = hi;
  e.in = true;
  ++count_;
  int x0, z0, x1, z1;
  // The range is filled in only when cellRange() succeeds, so that test must come first.
  if (!cellRange(lo, hi, x0, z0, x1, z1) || std::int64_t(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxBoxCells) {
    e.wide = true;
    wide_.push_back(id);
    return;
  }
  if (!cover(x0, z0, x1, z1)) {
    e.wide = true;
    wide_.push_back(id);
    return;
  }
  e.wide = false;
  // These are absolute cell numbers, not array positions, so they stay valid when cover() shifts
  // the origin.
  e.x0 = x0, e.z0 = z0, e.x1 = x1, e.z1 = z1;
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) cellAt(x, z).push_back({lo, hi, id});
}

bool StaticGrid::cover(int x0, int z0, int x1, int z1) {
  if (width_ > 0 && x0 >= ox_ && z0 >= oz_ && x1 < ox_ + width_ && z1 < oz_ + depth_) return true;
  constexpr std::int64_t kMaxCells = std::int64_t(1) << 18;  // 1 km square at 2-unit cells
  int nx0 = x0, nz0 = z0, nx1 = x1, nz1 = z1;
  if (width_ > 0) {
    nx0 = std::min(nx0, ox_), nz0 = std::min(nz0, oz_);
    nx1 = std::max(nx1, ox_ + width_ - 1), nz1 = std::max(nz1, oz_ + depth_ - 1);
  }
  const std::int64_t w = std::int64_t(nx1) - nx0 + 1, d = std::int64_t(nz1) - nz0 + 1;
  // Refusing before anything is changed leaves the grid intact, and insert() falls back to wide_.
  if (w * d > kMaxCells) return false;
  std::vector<std::vector<Item>> grown(size_t(w * d));
  // A new origin or depth changes the flat index, so each list moves: with depth 3 growing to 4
  // and ox_ going from 0 to -1, cell (1, 2) goes from slot 5 to 2 * 4 + 2 = 10.
  for (int x = 0; x < width_; ++x)
    for (int z = 0; z < depth_; ++z)
      grown[size_t(x + ox_ - nx0) * size_t(d) + size_t(z + oz_ - nz0)] = std::move(cells_[size_t(x) * size_t(depth_) + size_t(z)]);
  cells_ = std::move(grown);
  ox_ = nx0, oz_ = nz0, width_ = int(w), depth_ = int(d);
  return true;
}

void StaticGrid::erase(int id) {
  if (!contains(id)) return;
  Entry& e = entries_[size_t(id)];
  e.in = false;
  --count_;
  if (e.wide) {
    if (auto at = std::find(wide_.begin(), wide_.end(), id); at != wide_.end()) wide_.erase(at);
    e.wide = false;
    return;
  }
  for (int x = e.x0; x <= e.x1; ++x)
    for (int z = e.z0; z <= e.z1; ++z) {
      auto& items = cellAt(x, z);
      auto at = std::find_if(items.begin(), items.end(), [&](const Item& it) { return it.id == id; });
      if (at != items.end()) items.erase(at);
    }
}

}  // namespace flurry
