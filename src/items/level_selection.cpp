/*
 * Fills the level list in one pass in Start: the stored selected level splits the shipped levels
 * into completed, playing and not played, and the playing button becomes target. SnapTo then turns
 * that button's row into a page of the snapping list, so the rows must be built first.
 */
#include "items/level_selection.h"

#include <string>

#include "items/level_button.h"
#include "platform/layout_group.h"
#include "platform/ui_builder.h"
#include "state/levels_number_manager.h"
#include "state/my_player_prefs.h"

namespace flurry {

void LevelSelection::Start() {
  if (!buttonTemplate || !buttonsContainer) return;
  const int count = int(LevelsNumberManager::shipped().levels.size());
  const int selected = MyPlayerPrefs::getSelectedLevel();
  GameObject* row = nullptr;
  for (int val = 0; val < count; ++val) {
    // With 3 per row, levels 0 to 2 share Row0 and level 3 starts Row1; perRow must not be 0.
    if (val % perRow == 0) {
      row = UiBuilder::rect(buttonsContainer->gameObject(), "Row" + std::to_string(val / perRow), {0.5f, 1.0f}, {0, rowHeight});
      auto* line = row->AddComponent<LayoutGroup>();
      line->kind = LayoutKind::Horizontal;
      line->fitContent = true;
      line->spacing = {28, 0};
    }
    GameObject* g = Instantiate(buttonTemplate.get(), row->transform());
    g->name = "LevelButton" + std::to_string(val + 1);
    g->SetActive(true);
    auto* b = g->GetComponent<LevelButton>();
    if (!b) continue;
    b->completed = val < selected;
    b->playing = val == selected;
    b->notPlayed = val > selected;
    // A selected level past the last one matches no button, so target stays unset and SnapTo
    // leaves the list alone.
    if (b->playing) target = RectTransform::of(g);
    b->init(val);
    buttons.push_back(b);
  }
  SnapTo(target.get());
}

void LevelSelection::SnapTo(RectTransform* t) {
  if (!scroll || !t || !t->transform()->parent()) return;
  Transform* row = t->transform()->parent();
  if (Transform* content = row->parent()) {
    int page = 0;
    // The page is the number of active rows before this one; inactive children are not counted.
    for (int i = 0; i < content->childCount(); ++i) {
      if (content->child(i) == row) break;
      if (content->child(i)->gameObject()->activeSelf()) ++page;
    }
    scroll->goToScreen(page, true);
  }
}

}  // namespace flurry
