#include "state/color_placer.h"

#include <algorithm>

namespace flurry {

void ColorPlacer::setTiles() {
  tiles.clear();
  for (Transform* t : transform()->children()) tiles.push_back(t);
}

void ColorPlacer::assigncolor(std::vector<Ref<Transform>>& myTargets, const std::string& name, int stage) {
  if (name != "bot") return;
  // The bots ask the group of their own stage, so the count is this group's own tile count.
  const std::size_t n = std::min(tiles.size(), std::size_t(transform()->childCount()));
  for (std::size_t i = 0; i < n; ++i) myTargets.push_back(transform()->child(int(i)));
}

}  // namespace flurry
