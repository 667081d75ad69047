/*
 * Reveals its pieces one by one and destroys itself on a timer started alongside.
 */
#include "lobby/cash_in_check.h"

#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

void CashInCheck::Start() {
  // Runs whatever the number of pieces; at 0.1 s each, about twenty appear in time.
  invoke(2.0f, [this] { Destroy(gameObject()); });
  startRoutine(reveal());
}

Routine CashInCheck::reveal() {
  for (const Ref<GameObject>& g : cash) {
    if (!g) continue;
    g->SetActive(true);
    co_await seconds(0.1f);
  }
}

}  // namespace flurry
