#pragma once
// The colour picker: one ColorButton per colour ("ColorButton" + index), built 0.5 s after the
// grid's first frame. The colour picked goes onto the player material: the racers' ball. The
// material outlives the scene (as an asset would), so the pick holds for the rest of the run;
// it is not saved, ownership is.
#include <optional>
#include <vector>

#include "items/color_button.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

class ColorSelection : public Component {
 public:
  /// The newest one created; null once it is destroyed.
  static inline Ref<ColorSelection> instance;
  /// The player material's colour picked in this run; nullopt: as authored.
  static inline std::optional<Color> playerMaterial;
  /// The colour index picked in this run.
  static inline int currentColor = 0;

  /// The shop preview's snowball, painted with the pick too (may be missing).
  Ref<class MeshRenderer> previewBall;
  Ref<GameObject> buttonTemplate;
  Ref<Transform> buttonsContainer;
  std::vector<Ref<ColorButton>> buttons;

  /// Re-runs init on every button (locked when not owned).
  void Initialize();
  /// Picks colour `val` for the player material and paints the roster's balls.
  static void applyColor(int val);
  void Awake() override;
  void OnDestroy() override;
  void Start() override;

 private:
  Routine build();
};

}  // namespace flurry
