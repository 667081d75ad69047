#include "race/emoji_controller.h"

namespace flurry {

void EmojiController::hit() {}
void EmojiController::cheer() {}
void EmojiController::win() {}
void EmojiController::hideEmojis() {}

}  // namespace flurry
