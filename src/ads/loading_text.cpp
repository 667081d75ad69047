/*
 * Awake writes the label and starts a routine that raises count until no string is left after it.
 */
#include "ads/loading_text.h"

namespace flurry {

void LoadingText::Awake() {
  if (text) text->text = loadingStrings[0];
  startRoutine(cycle());
}

Routine LoadingText::cycle() {
  for (;;) {
    co_await seconds(3.0f);
    if (count + 1 >= int(loadingStrings.size())) co_return;
    ++count;
    if (text) text->text = loadingStrings[size_t(count)];
  }
}

}  // namespace flurry
