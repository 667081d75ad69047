#pragma once
// Short messages at the bottom centre of the screen ("Reward Granted!"): a rounded dark panel
// with white text, shown for 3 s of real (unscaled) time, so it also shows during a freeze. A new
// message replaces the one showing. The toast lives on its own canvas, kept across scene loads,
// made on first use.
#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace flurry {

class Image;
class RectTransform;
class Text;

class Toast final : public Component {
 public:
  /// Seconds of unscaled time a message stays.
  static constexpr float kDuration = 3.0f;

  /// Shows a message, replacing the one showing.
  static void show(const std::string& text);
  /// The message showing now, or "" when none.
  static std::string current();
  /// Hides the message at once.
  static void dismiss();

  /// The panel's rect, made by show().
  Ref<RectTransform> body;
  /// The rounded dark panel.
  Ref<Image> panel;
  /// The message.
  Ref<Text> label;

  /// Hides the message once its time is up.
  void LateUpdate() override;

 private:
  static Toast* ensure();
  static inline Ref<Toast> instance_;
  std::string text_;
  double shownAt_ = -1e9;
};

}  // namespace flurry
