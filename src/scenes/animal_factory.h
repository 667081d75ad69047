#pragma once
// The Boss race's animals and their health bar. An animal is a creature that races the player on
// foot: it grazes on a couple of snow tiles of each stage, walks to the foot of its own lane at
// the gate, climbs a staircase or leaps the gap of a ramp, and ends on the finish platform. Its
// arrival in the finish volume is the Boss race's loss (finishtrigger::onAnimalFinished).
//
//   Animal <name>        tagged finishtrigger::kAnimalTag: CreatureAI, NavMeshAgent,
//                        CapsuleCollider, kinematic Rigidbody
//     Body               the primitives, rocking as it waddles
#include "platform/object.h"
#include "platform/virtual_camera.h"

namespace flurry {
class EnemyHealthBars;
}

namespace flurry::scenes {

/// Builds animal `index` (0 a penguin, 1 a polar bear, 2 a fox; further ones repeat them in
/// other coats) under `parent` (null: a root of the active scene). It races on the lane of bot
/// `index` from the first frame it is shown, on the layout the race names (its context) or the
/// level manager's.
GameObject* buildAnimal(int index, Transform* parent);

/// Builds the animals' health bar: a panel at the top of a screen canvas with the name and a
/// slider, and the EnemyHealthBars that drives it looking through `playerCamera` (null: the
/// camera being shown). Returns the component; its object is a root of the active scene.
EnemyHealthBars* buildAnimalHealthBar(VirtualCamera* playerCamera);

}  // namespace flurry::scenes
