/*
 * Walks every scene's object tree depth first, an object and its components before its children,
 * then the stored preferences, feeding one hasher throughout.
 */
#include "platform/world_hash.h"

#include "platform/hasher.h"
#include "platform/object.h"
#include "platform/prefs.h"

namespace flurry {

std::string worldHash() {
  Hasher h;
  Engine& e = Engine::current();
  for (auto& scene : e.scenes()) {
    h.add(scene->name());
    // A named std::function lets the lambda call itself for the children. Inactive objects are
    // walked too.
    std::function<void(Transform*)> walk = [&](Transform* t) {
      GameObject* g = t->gameObject();
      h.add(g->name);
      h.add(g->activeSelf());
      h.add(t->localPosition);
      h.add(t->localRotation);
      h.add(t->localScale);
      for (Component* c : g->components()) c->hashState(h);
      for (Transform* c : t->children()) walk(c);
    };
    for (GameObject* g : scene->rootObjects()) walk(g->transform());
  }
  for (const PrefEntry& p : PlayerPrefs::entries()) {
    h.add(p.key);
    h.add(int(p.type));
    h.add(p.intValue);
    h.add(p.floatValue);
    h.add(p.stringValue);
  }
  return h.hex();
}

}  // namespace flurry
