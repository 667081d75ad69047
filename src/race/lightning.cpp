/*
 * One endless coroutine toggles the bolt, checking it before each switch, so the ten-second cycle
 * continues even without one.
 */
#include "race/lightning.h"

namespace flurry {

void Lightning::Start() { startRoutine(flash()); }

Routine Lightning::flash() {
  co_await nextFrame();
  for (;;) {
    if (lightning) lightning->SetActive(true);
    co_await seconds(5.0f);
    if (lightning) lightning->SetActive(false);
    co_await seconds(5.0f);
  }
}

}  // namespace flurry
