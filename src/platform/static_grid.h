#pragma once
// Boxes that never move (a level's tiles, platforms and walls), filed by the ground cells they
// cover, so that a query near one racer looks at the few boxes around it instead of walking a
// tree of the whole level. Queries name each box once.
#include <cstdint>
#include <algorithm>
#include <vector>

#include "platform/math.h"

namespace flurry {

class StaticGrid {
 public:
  /// `cell`: the side of a ground cell in units.
  explicit StaticGrid(float cell = 2.0f) : cell_(cell) {}

  /// Files box `id` (>= 0) with the bounds [lo, hi]; an id filed already is moved.
  void insert(int id, Vector3 lo, Vector3 hi);
  /// Takes box `id` out; nothing when it is not filed.
  void erase(int id);
  bool contains(int id) const { return id >= 0 && id < int(entries_.size()) && entries_[size_t(id)].in; }
  std::size_t size() const { return count_; }
  /// Whether the boxes [alo, ahi] and [lo, hi] overlap (touching counts).
  static bool overlaps(Vector3 alo, Vector3 ahi, Vector3 lo, Vector3 hi) {
    return alo.x <= hi.x && ahi.x >= lo.x && alo.y <= hi.y && ahi.y >= lo.y && alo.z <= hi.z && ahi.z >= lo.z;
  }

  /// Calls fn(id, lo, hi) once for every filed box whose bounds overlap [lo, hi].
  template <class F>
  void query(Vector3 lo, Vector3 hi, F&& fn) {
    if (++stamp_ == 0) {  // after four billion queries: start the marks afresh
      for (Entry& e : entries_) e.stamp = 0;
      stamp_ = 1;
    }
    // Entries that overlap are marked, so one spread over several cells is named once.
    auto visit = [&](int id, Vector3 blo, Vector3 bhi) {
      if (!overlaps(blo, bhi, lo, hi)) return;
      Entry& e = entries_[size_t(id)];
      if (e.stamp == stamp_) return;
      e.stamp = stamp_;
      fn(id, blo, bhi);
    };
    for (int id : wide_) visit(id, entries_[size_t(id)].lo, entries_[size_t(id)].hi);
    int x0, z0, x1, z1;
    if (!cellRange(lo, hi, x0, z0, x1, z1) || std::int64_t(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxQueryCells) {
      // A query across much of the level: every box once is cheaper than that many cells.
      for (std::size_t id = 0; id < entries_.size(); ++id)
        if (entries_[id].in && !entries_[id].wide) visit(int(id), entries_[id].lo, entries_[id].hi);
      return;
    }
    x0 = std::max(x0, ox_), z0 = std::max(z0, oz_);
    x1 = std::min(x1, ox_ + width_ - 1), z1 = std::min(z1, oz_ + depth_ - 1);
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z)
        for (const Item& it : cells_[size_t(x - ox_) * size_t(depth_) + size_t(z - oz_)]) visit(it.id, it.lo, it.hi);
  }

 private:
  // A box over more cells than this is kept on a short list that every query reads.
  static constexpr std::int64_t kMaxBoxCells = 64;
  static constexpr std::int64_t kMaxQueryCells = 64;
  struct Entry {
    Vector3 lo{}, hi{};
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    std::uint32_t stamp = 0;
    bool in = false;
    bool wide = false;
  };
  // A cell's own copy of a box's bounds: a query reads a cell's boxes one after another.
  struct Item {
    Vector3 lo, hi;
    int id;
  };
  // Makes the cell block cover [x0, x1] × [z0, z1] as well; false when that would be too big.
  bool cover(int x0, int z0, int x1, int z1);
  std::vector<Item>& cellAt(int x, int z) { return cells_[size_t(x - ox_) * size_t(depth_) + size_t(z - oz_)]; }
  // False when the bounds are not numbers or lie beyond what a cell index holds.
  bool cellRange(Vector3 lo, Vector3 hi, int& x0, int& z0, int& x1, int& z1) const;

  float cell_;
  std::vector<Entry> entries_;  // by id
  std::vector<int> wide_;
  // A block of cells over the ground the boxes cover, x-major; it grows to take in new boxes.
  std::vector<std::vector<Item>> cells_;
  int ox_ = 0, oz_ = 0, width_ = 0, depth_ = 0;
  std::uint32_t stamp_ = 0;
  std::size_t count_ = 0;
};

}  // namespace flurry
