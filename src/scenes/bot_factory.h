#pragma once
// Builds a complete bot racer: body, ball, bag, shield and furrow around an AIcontroller that
// walks a navigation agent and meets the course through a kinematic body.
#include "platform/object.h"

namespace flurry {

/// Makes bot `index` (0..2, its colour; any other index wraps) under `parent` (null: a root of
/// the active scene), tagged "Bot", inactive-safe: its Start runs once it is placed and active.
/// Children: 0 the body (CharacterVisual), 1 the ball's scaler, 2 the bag, 3 the shield,
/// 4 the furrow. The name tag is left to the race scene.
GameObject* buildBot(int index, Transform* parent = nullptr);

}  // namespace flurry
