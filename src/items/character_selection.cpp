/*
 * Builds the picker's buttons from a template, one per character the shop counts, and later
 * refreshes those same buttons from stored ownership.
 */
#include "items/character_selection.h"

#include "items/player_menu_manager.h"
#include "state/my_player_prefs.h"

namespace flurry {

void _CharacterSelection::Start() { startRoutine(build()); }

Routine _CharacterSelection::build() {
  co_await seconds(0.5f);
  if (!buttonTemplate || !buttonsContainer) co_return;
  const int n = PlayerMenuManager::instance ? PlayerMenuManager::instance->characterCount() : 0;
  for (int val = 0; val < n; ++val) {
    GameObject* g = Instantiate(buttonTemplate.get(), buttonsContainer.get());
    g->name = "CharacterButton" + std::to_string(val);
    g->SetActive(true);
    CharacterButton* b = g->GetComponent<CharacterButton>();
    // Pushed even when null: Initialize takes the place in the list as the character index, so a
    // skipped entry would shift the later ones.
    buttons.push_back(b);
    if (b) b->init(MyPlayerPrefs::getOwnPlayer(val) != 1, val);
  }
}

void _CharacterSelection::Initialize() {
  for (int i = 0; i < int(buttons.size()); ++i)
    if (CharacterButton* b = buttons[size_t(i)].get()) b->init(MyPlayerPrefs::getOwnPlayer(i) != 1, i);
}

}  // namespace flurry
