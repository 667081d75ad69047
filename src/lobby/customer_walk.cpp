#include "lobby/customer_walk.h"

#include "lobby/npc_ui_handler.h"
#include "platform/character_visual.h"
#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace flurry {

void CustomerWalk::Start() {
  if (agent && !loop.empty()) startRoutine(walk());
}

void CustomerWalk::Update() {
  CharacterVisual* v = visual.get();
  NavMeshAgent* a = agent.get();
  if (v && a) v->setPose(a->velocity().sqrMagnitude() > 0.04f ? CharacterPose::Walk : CharacterPose::Stand);
}

Routine CustomerWalk::walk() {
  co_await seconds(startDelay);
  for (std::size_t i = std::size_t(startAt) % loop.size();; i = (i + 1) % loop.size()) {
    NavMeshAgent* a = agent.get();
    if (!a || !a->SetDestination(loop[i])) co_return;
    // A point it cannot quite reach (another customer stands there) counts once it is close.
    float walked = 0.0f;
    co_await until([this, &walked] {
      walked += Time::deltaTime;
      NavMeshAgent* x = agent.get();
      return !x || (!x->pathPending() && x->remainingDistance() < 0.25f) || walked > 20.0f;
    });
    if (!agent) co_return;
    agent->ResetPath();
    if (int(i) == counterStop) {
      if (bubbles) bubbles->Demand_CR();
      co_await seconds(waitSeconds);
    } else if (bubbles && int(i) == (counterStop + 1) % int(loop.size())) {
      // Out of the shop and on its way: the face has been seen.
      bubbles->StopDemand_CR();
      if (bubbles->happyImage) bubbles->happyImage->SetActive(false);
    }
  }
}

}  // namespace flurry
