#pragma once
// The engine's object model: game objects, transforms, components, handles, scenes.
//
// The rules the game relies on, in one place:
//
// Creation. GameObject::create puts a new active object under its parent, or last among the
//   roots of the active scene. AddComponent constructs the component; if the object is active
//   in the hierarchy, Awake runs at once and then OnEnable (if the component is enabled). An
//   object that is inactive gets its components' Awake the first time it becomes active.
//   While a scene builder runs, and while Instantiate copies a tree, Awake/OnEnable are held
//   back until the whole tree exists (so builders can set fields first); they then run
//   depth-first over the new objects, parents before children, components in the order added,
//   Awake then OnEnable per component.
// Start. A component's Start runs once, before its first FixedUpdate or Update, at the start
//   of the next update pass (the next physics step or the next Update pass, whichever comes
//   first) after it has been woken, enabled and active. A component created during Update is
//   therefore not updated in the frame it was created in. Starts run in creation order;
//   components created inside a Start get theirs in the same pass.
// The frame. frame(dt): the delta is clamped (Time::maximumDeltaTime) and scaled; then
//   1. physics steps of Time::fixedDeltaTime for the scaled time accumulated (none at time
//      scale 0): FixedUpdate on every live component, then the systems' physics step, which
//      sends the contact notices;
//   2. systems' beforeUpdate (navigation agents move);
//   3. Update on every live component;
//   4. routines whose wait is over resume, in the order they were started;
//   5. tweens advance (scaled ones by the scaled delta, unscaled ones by the unscaled delta);
//   6. LateUpdate on every live component; systems' afterLateUpdate;
//   7. destroyed objects are freed; requested scene loads happen.
//   "Every live component" means scene order (the hidden scene of kept objects first, then
//   loaded scenes in load order), roots in order, parents before children, components in the
//   order added; each one is skipped at call time if it has meanwhile been disabled,
//   deactivated or destroyed.
// Activation. SetActive(false) sends OnDisable to every enabled component of the subtree that
//   was live, and stops their routines and invokes; SetActive(true) wakes, then sends OnEnable.
// Destroy. Destroy(obj) marks an object (with its subtree) or a component; it keeps working
//   until the end of the frame, when OnDisable (if it was live) and OnDestroy (if it was woken)
//   run, routines stop, tweens on it are killed, and every handle to it reads null.
// Scenes. LoadScene(single) at the end of the frame destroys every object not kept with
//   DontDestroyOnLoad, builds the new scene and makes it active; an additive load builds the
//   scene beside the others and leaves the active scene alone.
// Singletons. A static instance is a Ref<T>: it reads null once its component is destroyed.
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/transform.h"
