#pragma once
// A menu panel that advertises one of a list of other games: its name, a looping preview and a
// button that opens its store link. Shown while the ad service's showCrossPromo is set; hidden
// with no ad service and when the list is empty. The link opens through the OS layer, which
// takes only https:// and market:// addresses.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class Button;
class GameObject;
class Text;

class CrossPromo final : public Component {
 public:
  /// One advertised game.
  struct Game {
    std::string gameName;  ///< shown on the panel
    Ref<GameObject> video;  ///< its looping preview (shown for the drawn game only)
    std::string gameLink;  ///< its store page
  };
  /// The games; one is drawn each time the panel is enabled.
  std::vector<Game> games;
  /// The panel shown and hidden as a whole.
  Ref<GameObject> parent;
  /// The game's name.
  Ref<Text> Name;
  /// Opens the drawn game's link.
  Ref<Button> button;

  /// Draws a game and shows it, or hides the panel (see the top).
  void OnEnable() override;
  /// The game drawn last (-1 before any).
  int drawn() const { return drawn_; }

 private:
  int drawn_ = -1;
  // Draws come from a stream of their own: showing the menu must not shift the race's stream.
  std::uint64_t state_ = 0;
  bool seeded_ = false;
};

}  // namespace flurry
