/*
 * Answers whether a pointer or finger is on the UI by hit-testing its screen point in the current
 * engine's UiSystem, which is looked up without being created; no engine or no system means no
 * hit.
 */
#include "platform/event_system.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui_system.h"

namespace flurry {

GameObject* EventSystem::raycast(Vector2 screenPos) {
  if (!Engine::hasCurrent()) return nullptr;
  auto* ui = Engine::current().findSystem<UiSystem>();
  return ui ? ui->raycast(screenPos) : nullptr;
}

bool EventSystem::IsPointerOverGameObject() { return raycast(Input::mousePosition()) != nullptr; }

bool EventSystem::IsPointerOverGameObject(int fingerId) {
  for (const Touch& t : Input::touches())
    if (t.fingerId == fingerId) return raycast(t.position) != nullptr;
  return false;
}

}  // namespace flurry
