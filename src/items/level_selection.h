#pragma once
// The level picker: one LevelButton per main level, in rows on a snapping list that opens on the
// current level's row. Built on its first frame, so the video badges are drawn once per opening
// of the race scene (from the run's seeded random numbers) and stay until it reloads.
#include <vector>

#include "platform/object.h"
#include "platform/rect_transform.h"
#include "platform/scroll_snap.h"

namespace flurry {

class LevelButton;

class LevelSelection : public Component {
 public:
  /// The button template (an inactive object carrying a LevelButton).
  Ref<GameObject> buttonTemplate;
  /// The list's content: it holds the rows the buttons are placed in.
  Ref<RectTransform> buttonsContainer;
  /// The snapping list over the rows.
  Ref<ScrollSnap> scroll;
  /// The current level's button, once built.
  Ref<RectTransform> target;
  /// Buttons per row, and a row's height in canvas units.
  int perRow = 3;
  float rowHeight = 210;
  /// The buttons made, by level index.
  std::vector<Ref<LevelButton>> buttons;

  /// Builds the buttons and scrolls to the current level.
  void Start() override;
  /// Scrolls the list so `t`'s row is centred.
  void SnapTo(RectTransform* t);
};

}  // namespace flurry
