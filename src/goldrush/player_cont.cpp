/*
 * Keeps the runner's steering, visible model and battery pile in step. Update hands speed, gravity
 * and joystick to the Walker, which does the moving, and picks the idle or run animation. pickUp
 * adds to both colBat and currentBatteryCollect, spendOne takes from both and Death empties both,
 * though at the carry limit the two can differ. isDead blocks walking and picking up until
 * alive().
 */
#include "goldrush/player_cont.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "goldrush/gold_battery.h"
#include "platform/random.h"
#include "state/my_player_prefs.h"

namespace flurry {

void PlayerCont::Awake() {
  instance = Ref<PlayerCont>(this);
  if (!controller) controller = gameObject()->GetComponent<CharacterController>();
  if (!walker) walker = gameObject()->GetComponent<Walker>();
}

void PlayerCont::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void PlayerCont::Start() {
  canControll = true;
  setPlayer();
  updatePlayerHead(MyPlayerPrefs::getSelectedPlayer());
}

void PlayerCont::setPlayer() {
  for (const Ref<GameObject>& m : players)
    if (m) m->SetActive(false);
  const int who = MyPlayerPrefs::getSelectedPlayer();
  // This is the empty pile's slot, to which Death returns the marker, so it has to be read before
  // anything is stacked.
  if (playerback) position = playerback->localPosition;
  if (who >= 0 && who < int(players.size()) && players[size_t(who)]) {
    players[size_t(who)]->SetActive(true);
    anim = players[size_t(who)]->GetComponent<Animator>();
  }
}

// Only switches models; anim stays as setPlayer left it. An index out of range keeps the current
// model instead of hiding them all.
void PlayerCont::updatePlayerHead(int index) {
  if (index < 0 || index >= int(players.size())) return;
  for (std::size_t i = 0; i < players.size(); ++i)
    if (players[i]) players[i]->SetActive(int(i) == index);
}

void PlayerCont::mainAnimPlay(int state) {
  if (anim) anim->SetInteger(MyPlayerPrefs::State, state);
}

void PlayerCont::SidePos() {
  if (controller) controller->Move(Vector3::right() * 2.5f);
}

void PlayerCont::StopPlayer() {
  if (anim) anim->setEnabled(false);
}

void PlayerCont::WalkPlayer() {
  if (anim) anim->setEnabled(true);
  mainAnimPlay(MyPlayerPrefs::run);
}

// The walker moves the capsule each physics step (gravity included); the runner decides whether
// it may, and what the model shows.
void PlayerCont::Update() {
  if (walker) {
    walker->speed = speed;
    walker->gravity = gravity;
    walker->joystick = joystick;
    // Written before the early returns below, so that death or lost control also stops the walker.
    walker->canWalk = canControll && !isDead;
  }
  if (isDead) return;
  if (!canControll) {
    moveDirection = {};
    mainAnimPlay(MyPlayerPrefs::idle);
    return;
  }
  const float h = joystick ? joystick->Horizontal() : 0.0f;
  const float v = joystick ? joystick->Vertical() : 0.0f;
  moveDirection = controller ? controller->velocity() : Vector3{};
  if (Joystick::isStanding(h, v)) {
    mainAnimPlay(MyPlayerPrefs::idle);
    isJoystickActive = false;
  } else {
    mainAnimPlay(MyPlayerPrefs::run);
    isJoystickActive = true;
  }
}

void PlayerCont::pickUp(Collider* other) {
  if (isDead || !other || !other->CompareTag("GoldBat")) return;
  GoldBattery* b = other->gameObject()->GetComponent<GoldBattery>();
  if (!b) return;
  // A battery already on the pile touches the volume as it jumps on; only a loose one counts.
  for (const Ref<GoldBattery>& on : colBat)
    if (on.get() == b) return;
  b->setBattery(this);
  colBat.push_back(Ref<GoldBattery>(b));
  // With a limit of 20 and 20 counted, this makes 21 and the clamp below sets it back to 20, while
  // colBat still grows by one.
  currentBatteryCollect += 1;
  pickedUp += 1;
  if (AudioManager* a = AudioManager::instance.get()) a->play("batHit");
  // At the limit the pile still grows while the count stays.
  if (currentBatteryCollect > maxBatteryCollect) currentBatteryCollect = maxBatteryCollect;
}

// The count decides, not the pile. With 20 counted and 22 stacked, one payment leaves 19 and 21,
// and two batteries are still stacked when the count reaches 0.
bool PlayerCont::spendOne() {
  if (currentBatteryCollect <= 0) return false;
  currentBatteryCollect -= 1;
  if (!colBat.empty()) {
    if (GoldBattery* top = colBat.back().get()) top->resetBattery(this);
    colBat.pop_back();
  }
  return true;
}

void PlayerCont::Death() {
  // Set before the colliders are switched on below, so pickUp refuses the falling batteries.
  isDead = true;
  mainAnimPlay(MyPlayerPrefs::fall);
  // The pile may hold more batteries than the count (picked up at the limit): the count stops
  // at 0 whatever the pile held.
  for (std::size_t i = colBat.size(); i-- > 0;) {
    currentBatteryCollect = std::max(0, currentBatteryCollect - 1);
    GoldBattery* b = colBat[i].get();
    if (!b) continue;
    b->transform()->SetParent(nullptr, true);
    if (b->coll) {
      b->coll->setEnabled(true);
      b->coll->isTrigger = false;
    }
    b->resetPoint(this);
    if (b->rb) {
      b->rb->useGravity = true;
      b->rb->isKinematic = false;
      // One draw serves all three axes, so the push keeps its diagonal and only its strength
      // varies; 0 just lets the battery drop.
      const float k = float(Random::range(0, 6));
      b->rb->AddImpulse(Vector3{k, k, k});
    }
  }
  colBat.clear();
  currentBatteryCollect = std::max(0, currentBatteryCollect);
  // Without this the next pile would start at the height of the old one.
  if (playerback) playerback->localPosition = position;
  invoke(1.0f, [this] { alive(); });
}

void PlayerCont::alive() { isDead = false; }

}  // namespace flurry
