/*
 * Stores each pose relative to the parent and works out world values by walking up the parent
 * chain on every call, so nothing cached can go stale when an ancestor moves. World setters
 * convert back into the parent's space before storing. The hierarchy lives in two places, a
 * parent's child list or the scene's root list, and the methods that reorder or reparent must keep
 * an object in the right one and tell the engine that the structure changed.
 */
#include "platform/transform.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace flurry {

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::setPosition(Vector3 p) {
  localPosition = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::setRotation(Quaternion q) {
  localRotation = parent_ ? (parent_->rotation().inverse() * q).normalized() : q;
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated, unevenly scaled
// parent it is only an approximation.
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotation, then translation; InverseTransformPoint undoes them in the opposite
  // order, starting from the outermost ancestor.
  Vector3 p = localRotation * Vector3::Scale(localScale, local) + localPosition;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 v = localRotation.inverse() * (p - localPosition);
  // An axis scaled to 0 has no inverse, so its coordinate becomes 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale.x), safeDiv(v.y, localScale.y), safeDiv(v.z, localScale.z)};
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  // Closer than about a millionth of a unit there is no usable direction, so the rotation stays as
  // it is.
  if (d.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

void Transform::Rotate(Vector3 e, Space space) {
  Quaternion q = Quaternion::Euler(e);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    // Normalizing keeps rounding errors from building up over many small turns.
    localRotation = (localRotation * q).normalized();
  } else {
    setRotation((q * rotation()).normalized());
  }
}

void Transform::Translate(Vector3 v, Space space) {
  setPosition(position() + (space == Space::Self ? TransformDirection(v) : v));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int i) const {
  return i >= 0 && i < int(children_.size()) ? children_[size_t(i)] : nullptr;
}

// A transform counts as a child of itself, which also lets SetParent refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform* t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == t) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  std::vector<Transform*> roots;
  if (parent_) {
    list = &parent_->children_;
  } else {
    for (GameObject* g : gameObject()->scene()->rootObjects()) roots.push_back(g->transform());
    list = &roots;
  }
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : int(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  Engine::current().noteStructureChanged();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // The index counts positions after the removal: moving A to 2 in A, B, C leaves B, C and then
    // gives B, C, A.
    index = std::clamp(index, 0, int(v.size()));
    v.insert(v.begin() + index, this);
  } else {
    auto& v = gameObject()->scene()->roots_;
    auto it = std::find(v.begin(), v.end(), gameObject());
    if (it == v.end()) return;
    v.erase(it);
    index = std::clamp(index, 0, int(v.size()));
    v.insert(v.begin() + index, gameObject());
  }
}

Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject()->name != head) continue;
    if (slash == std::string::npos) return c;
    // Siblings may share a name, so when the rest of the path is not under this one the search
    // goes on to the next match.
    if (Transform* t = c->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    Log::error("SetParent would make '" + gameObject()->name + "' its own ancestor; refused");
    return;
  }
  // The world pose must be read before parent_ changes, since these getters go through the current
  // parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  GameObject* go = gameObject();
  Scene* oldScene = go->scene();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
  } else {
    auto& v = oldScene->roots_;
    auto it = std::find(v.begin(), v.end(), go);
    if (it != v.end()) v.erase(it);
  }
  parent_ = newParent;
  // An object detached to the root stays in the scene it was in.
  Scene* newScene = newParent ? newParent->gameObject()->scene() : oldScene;
  if (newParent) {
    newParent->children_.push_back(this);
  } else {
    newScene->roots_.push_back(go);
  }
  // The scene owns the objects: a subtree moved under another scene's object changes hands.
  if (newScene != oldScene) Engine::current().moveOwnership(go, *newScene);
  // When false, the local values are kept and the object takes up that same offset under its new
  // parent.
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    // World scale 2 under a parent of scale 4 gives local scale 0.5. A parent axis of 0 cannot be
    // divided out, so that axis takes the old world scale.
    localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  go->refreshActivity();  // activity follows the new parent
  Engine::current().noteStructureChanged();
}

}  // namespace flurry
