#pragma once
// The character picker: one CharacterButton per character ("CharacterButton" + index), built
// 0.5 s after the grid's first frame and re-initialised in place after every change.
#include <vector>

#include "items/character_button.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

class _CharacterSelection : public Component {
 public:
  /// Copied once per character; carries a CharacterButton.
  Ref<GameObject> buttonTemplate;
  Ref<Transform> buttonsContainer;
  std::vector<Ref<CharacterButton>> buttons;

  /// Re-runs init on every button (locked when not owned).
  void Initialize();
  void Start() override;

 private:
  Routine build();
};

}  // namespace flurry
