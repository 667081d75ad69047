#include "platform/ui_draw_list.h"

#include <map>

namespace flurry {
namespace {
std::map<int, UiTexture>& textures() {
  static std::map<int, UiTexture> t;
  return t;
}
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
  std::uint32_t v = it->second.version + 1;
  it->second = std::move(t);
  it->second.version = v;
}

const UiTexture* UiTextures::get(int id) {
  auto it = textures().find(id);
  return it == textures().end() ? nullptr : &it->second;
}

int UiTextures::count() { return int(textures().size()); }

}  // namespace flurry
