/*
 * Deactivates its whole object on waking, so its children disappear with it.
 */
#include "race/halloween_character.h"

namespace flurry {

void HalloweenCharacter::Awake() { gameObject()->SetActive(false); }

}  // namespace flurry
