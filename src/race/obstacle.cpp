#include "race/obstacle.h"

#include "platform/random.h"
#include "platform/tween.h"

namespace flurry {

void Obstacle::Start() {
  if (!meshObstacle) meshObstacle = gameObject()->GetComponent<NavMeshObstacle>();
  startRoutine(cycle());
}

Routine Obstacle::cycle() {
  co_await nextFrame();
  for (;;) {
    if (meshObstacle) meshObstacle->setEnabled(true);
    show(true);
    co_await seconds(float(Random::range(5, 10)));
    if (meshObstacle) meshObstacle->setEnabled(false);
    show(false);
    co_await seconds(float(Random::range(5, 10)));
  }
}

// The look pops out of the snow and sinks back, so a racer sees the change coming.
void Obstacle::show(bool on) {
  if (!look) return;
  Transform* t = look->transform();
  Tween::kill(t);
  if (on) {
    look->SetActive(true);
    t->localScale = {1, 0.05f, 1};
    Tween::scale(t, {1, 1, 1}, 0.35f).setEase(Ease::OutBack);
  } else {
    Ref<GameObject> g = look;
    Tween::scale(t, {1, 0.05f, 1}, 0.3f).setEase(Ease::InBack).onComplete([g] {
      if (g) g->SetActive(false);
    });
  }
}

}  // namespace flurry
