#pragma once
// Scene changes behind a loading screen: a full-screen cover with a progress bar comes up at
// once, the bar fills over a short real-time spell, the scene is loaded while covered, and the
// cover fades out over the new scene. The cover lives on an object kept across loads, made on
// first use, and catches every touch while it shows.
#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace flurry {

class CanvasGroup;
class Image;

class SceneLoader final : public Component {
 public:
  /// Seconds (unscaled) the bar takes to fill before the load.
  static inline float fillSeconds = 0.6f;
  /// Seconds (unscaled) the cover takes to fade out after the load.
  static inline float fadeSeconds = 0.35f;

  /// Opens a scene (single load) behind the cover. An unknown scene, or a load already under
  /// way, is refused with a log line and changes nothing. Returns whether it started.
  static bool load(const std::string& sceneName);
  /// The same by build index.
  static bool load(int buildIndex);
  /// The cover shows (from the call until the fade has ended).
  static bool isLoading();
  /// The bar's fill, 0..1.
  static float progress();
  /// The cover's opacity, 0..1.
  static float coverAlpha();

  /// The cover (its group fades it), made on first use.
  Ref<CanvasGroup> cover;
  /// The progress bar's fill.
  Ref<Image> bar;

 private:
  static SceneLoader* ensure();
  bool begin(std::string name, int index);
  Routine run(std::string name, int index);
  static inline Ref<SceneLoader> instance_;
  bool loading_ = false;
};

}  // namespace flurry
