/*
 * Reads the stored level once, in Start, so a later change does not reach a button already
 * started.
 */
#include "extras/hurdles_button.h"

#include "platform/button.h"
#include "state/my_player_prefs.h"

namespace flurry {

void HurdlesButton::Start() {
  const bool open = MyPlayerPrefs::getSelectedLevel() > 0;
  if (Lock) Lock->SetActive(!open);
  if (Unlock) Unlock->SetActive(open);
  if (button) button->interactable = open;
}

}  // namespace flurry
