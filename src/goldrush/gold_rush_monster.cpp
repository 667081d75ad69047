#include "goldrush/gold_rush_monster.h"

#include "goldrush/player_cont.h"
#include "platform/time.h"

namespace flurry {

void GoldRushMonster::Start() {
  if (!agent) agent = gameObject()->GetComponent<NavMeshAgent>();
}

void GoldRushMonster::Update() {
  NavMeshAgent* a = agent.get();
  if (!a) return;
  if (wait || !a->isOnNavMesh()) {
    if (a->hasPath()) a->ResetPath();
    return;
  }
  const Vector3 vel = a->velocity();
  if (vel.sqrMagnitude() > 0.0f) {
    val = Quaternion::LookRotation(vel.normalized());
    transform()->setRotation(Quaternion::Slerp(transform()->rotation(), val, 5.0f * Time::deltaTime));
  }
  if (!destination) return;
  const Vector3 target = destination->position();
  // Re-planning every frame would cost a path search a frame per monster; the runner moves a
  // little each frame, so a new path is asked for once it has gone a short way from the old end.
  if (!a->hasPath() || Vector3::Distance(a->destination(), target) > 1.0f) a->SetDestination(target);
  PlayerCont* runner = PlayerCont::instance.get();
  if (runner && runner->transform() == destination.get() && !runner->isDead) {
    Vector3 d = target - transform()->position();
    d.y = 0.0f;
    if (d.magnitude() <= catchDistance) catchRunner(runner);
  }
}

void GoldRushMonster::catchRunner(PlayerCont* runner) {
  runner->Death();
  ++catches;
  wait = true;
  if (agent) agent->ResetPath();
  invoke(restAfterCatch, [this] { wait = false; });
}

void GoldRushMonster::setCustomerBeh(int, Vector3 pos) {
  if (destination) destination->setPosition(pos);
}

bool GoldRushMonster::ReachedDestinationOrGaveUp() const {
  const NavMeshAgent* a = agent.get();
  if (!a || a->pathPending()) return false;
  if (a->remainingDistance() > a->stoppingDistance) return false;
  return !a->hasPath() || a->velocity().sqrMagnitude() == 0.0f;
}

}  // namespace flurry
