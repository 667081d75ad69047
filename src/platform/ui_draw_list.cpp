/*
 * Keeps UI textures in one process-wide table and finds the quad that hides all the drawing before
 * it. Quads carry the id that add returns; update swaps the pixels behind that id, and a reader of
 * get compares versions to notice.
 */
#include "platform/ui_draw_list.h"

#include <map>

namespace flurry {
namespace {
std::map<int, UiTexture>& textures() {
  static std::map<int, UiTexture> t;
  return t;
}
// Incremented before use, so the first id is 1 and 0 stays free for plain colour.
int& nextId() {
  static int id = 0;
  return id;
}
}  // namespace

int UiTextures::add(UiTexture t) {
  int id = ++nextId();
  textures()[id] = std::move(t);
  return id;
}

void UiTextures::update(int id, UiTexture t) {
  auto it = textures().find(id);
  if (it == textures().end()) return;
  // The incoming texture's own version is overwritten: replacing an entry at version 3 gives 4.
  std::uint32_t v = it->second.version + 1;
  it->second = std::move(t);
  it->second.version = v;
}

const UiTexture* UiTextures::get(int id) {
  auto it = textures().find(id);
  return it == textures().end() ? nullptr : &it->second;
}

int UiTextures::count() { return int(textures().size()); }

int UiDrawList::cover() const {
  if (screenWidth <= 0 || screenHeight <= 0) return -1;
  const float sw = float(screenWidth), sh = float(screenHeight);
  auto whole = [&](const UiRect& r) { return r.x <= 0 && r.y <= 0 && r.x + r.w >= sw && r.y + r.h >= sh; };
  for (int i = int(quads.size()) - 1; i >= 0; --i) {
    const UiQuad& q = quads[size_t(i)];
    if (q.texture == 0 && q.color.a >= 1.0f && q.cornerRadius <= 0 && q.fill == UiFill::None && whole(q.rect) && whole(q.clip))
      return i;
  }
  return -1;
}

}  // namespace flurry
