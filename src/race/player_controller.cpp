#include "race/player_controller.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_manager.h"
#include "platform/character_visual.h"
#include "platform/hasher.h"
#include "platform/joystick.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/spline.h"
#include "platform/tween.h"
#include "race/eliminater.h"
#include "race/emoji_controller.h"
#include "race/race_context.h"
#include "state/level_behaiour.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {

// Snow a single filling step takes from the stock and adds to the ramp's z scale.
constexpr float kFillStep = 0.05f;
// Early levels grow the ball faster, so a new player sees it swell.
constexpr int kSlowGrowthFromLevel = 5;
constexpr float kEarlyGrowth = 4.0f;
constexpr float kTurnRate = 8.5f;
constexpr float kGravity = 9.81f;

SoundManager* sounds() { return SoundManager::instance.get(); }

RaceContext* race() { return RaceContext::current(); }

LevelBehaiour* raceLevel() {
  RaceContext* r = race();
  return r && r->currentLevel ? r->currentLevel() : nullptr;
}

GameObject* winBall(bool boss) {
  RaceContext* r = race();
  return r && r->winBall ? r->winBall(boss) : nullptr;
}

Eliminater* gateAt(int stage) {
  LevelBehaiour* level = raceLevel();
  if (!level || stage < 0 || stage >= int(level->eliminaters.size())) return nullptr;
  return level->eliminaters[size_t(stage)].get();
}

Stairs* stairAt(int stage, int index) {
  Eliminater* gate = gateAt(stage);
  if (!gate || index < 0 || index >= int(gate->Stairs_.size())) return nullptr;
  return gate->Stairs_[size_t(index)].get();
}

bool isOwnOrChild(const Collider* c, const GameObject* self) {
  return c->transform()->IsChildOf(self->transform());
}

}  // namespace

void PLayerController::Awake() {
  instance = this;
  if (!emoji) emoji = gameObject()->GetComponentInChildren<EmojiController>(true);
}

void PLayerController::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void PLayerController::Start() {
  if (shield) shield->SetActive(false);
  if (!animator) animator = gameObject()->GetComponent<Animator>();
  if (!rb) rb = gameObject()->GetComponent<Rigidbody>();
  if (!playerAgent) playerAgent = gameObject()->GetComponent<NavMeshAgent>();
  if (!controller) controller = gameObject()->GetComponent<CharacterController>();
  if (!visual) visual = gameObject()->GetComponent<CharacterVisual>();
  alive = true;
  stage = 0;
  mytiles = mytargetparents.empty() ? Ref<GameObject>() : mytargetparents[0];
  isDead = false;
  move = true;
  previousPosition = transform()->position();
  levelIndex = PlayerPrefs::GetInt(MyPlayerPrefs::selectedLevelId, 0);
  sizeFactor = levelIndex < kSlowGrowthFromLevel ? kEarlyGrowth : 1.0f;
  if (!assignStair) assignStair = stairAt(stage, assignedStairIndex);
}

// ---------------------------------------------------------------------------------------------
// Every frame

void PLayerController::Update() {
  showSnowMeter();
  readJoystick();
  rollAndGrowBall();
  rollWinBall();
  walkToWinPos();
  keepBallInside(transform(), toRotateBall.get());
  if (visual && animator) visual->setPose(CharacterVisual::poseFromName(animator->poseName()));
}

void PLayerController::showSnowMeter() {
  if (emoji && emoji->ballScale && trailRenderer) emoji->ballScale->fillAmount = trailRenderer->totalLengthDrawn;
}

void PLayerController::readJoystick() {
  h_ = 0.0f, v_ = 0.0f;
  if (joystick) h_ = joystick->Horizontal(), v_ = joystick->Vertical();
  if (isDead) return;
  const bool moving = !Joystick::isStanding(h_, v_);
  setState(moving ? 1 : 0);
  move = moving;
  if (RaceContext* r = race(); r && r->setWalkMuted) r->setWalkMuted(!moving);
  if (SoundManager* s = sounds()) s->setRolling(moving && alive && !levelWin);
}

void PLayerController::rollAndGrowBall() {
  if (!move || !alive) return;
  const float dt = Time::deltaTime > 0.0f ? Time::deltaTime : 0.1f;
  Vector3 now = transform()->position();
  speed = Vector3::Distance(previousPosition, now) / dt;
  previousPosition = now;
  rotateSpeed = speed * visualRotationSpeed;
  if (toRotateBall) toRotateBall->Rotate({rotateSpeed * Time::deltaTime, 0, 0}, Space::Self);
  growBall();
}

void PLayerController::rollWinBall() {
  if (!isLevelWinBall) return;
  GameObject* ball = winBall(false);
  if (!ball) return;
  const float dt = Time::deltaTime > 0.0f ? Time::deltaTime : 0.1f;
  Vector3 now = ball->transform()->position();
  float ballSpeed = Vector3::Distance(winBallPrevious_, now) / dt;
  winBallPrevious_ = now;
  if (levelWinBallRotate) levelWinBallRotate->Rotate({ballSpeed * visualRotationSpeed * Time::deltaTime, 0, 0}, Space::Self);
}

// Without a navigation mesh (or when the agent cannot plan) the win walk would wait for ever; the
// player then walks the last stretch itself.
void PLayerController::walkToWinPos() {
  if (!walkingToWin_) return;
  if (playerAgent && playerAgent->isActiveAndEnabled() && (playerAgent->hasPath() || playerAgent->pathPending())) {
    // A win that begins off the mesh (on a ramp filled after the mesh was built) leaves the
    // agent holding a path it cannot walk: when it makes no headway, the player walks instead.
    const Vector3 now = transform()->position();
    if (Vector3::Distance(now, winWalkCheckPos_) > 0.05f) {
      winWalkCheckPos_ = now;
      winWalkStill_ = 0.0f;
      return;
    }
    winWalkStill_ += Time::deltaTime;
    if (winWalkStill_ < 0.75f) return;
    playerAgent->ResetPath();
    winWalkStill_ = 0.0f;
  }
  Vector3 to = playerWinPos - transform()->position();
  to.y = 0.0f;
  const float dist = to.magnitude();
  if (dist < 0.1f) {
    // Arrived over the marker but not level with it (a marker set above the floor): settle on it.
    if (Vector3::Distance(transform()->position(), playerWinPos) >= 0.2f) transform()->setPosition(playerWinPos);
    return;
  }
  // Held back on its own walk too (the finish reached from the lip of a ramp, a step too high
  // to walk up): the race is won, so it is put on the marker rather than left there.
  const Vector3 now = transform()->position();
  if (Vector3::Distance(now, winWalkCheckPos_) > 0.05f) {
    winWalkCheckPos_ = now;
    winWalkStill_ = 0.0f;
  } else if ((winWalkStill_ += Time::deltaTime) >= 1.0f) {
    transform()->setPosition(playerWinPos);
    return;
  }
  const float stepLen = std::min(dist, walkSpeed * Time::deltaTime);
  Vector3 d = to * (stepLen / dist);
  walk(d, Time::deltaTime);
  if (d.sqrMagnitude() > 1e-10f) transform()->setRotation(Quaternion::LookRotation(d));
}

// ---------------------------------------------------------------------------------------------
// Every physics step

void PLayerController::FixedUpdate() {
  steer();
  touchContacts();
}

void PLayerController::steer() {
  if (!move || !alive || levelWin) return;
  const float dt = Time::fixedDeltaTime;
  Vector3 d = transform()->forward() * (walkSpeed * dt);
  d.y = 0.0f;
  walk(d, dt);
  Vector3 dir{h_, 0, v_};
  if (dir.sqrMagnitude() >= 1e-10f)
    transform()->setRotation(Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(dir), dt * kTurnRate));
}

void PLayerController::walk(Vector3 d, float dt) {
  if (controller && controller->isActiveAndEnabled()) {
    // A small push down keeps it on the ground over tile seams; off an edge it falls.
    fallSpeed_ = controller->isGrounded() ? 1.0f : fallSpeed_ + kGravity * dt;
    controller->Move(d + Vector3{0, -fallSpeed_ * dt, 0});
  } else {
    transform()->setPosition(transform()->position() + d);
  }
}

void PLayerController::touchContacts() {
  Vector3 centre = transform()->position() + Vector3{0, 0.9f, 0};
  if (controller) centre = transform()->TransformPoint(controller->center);
  std::set<Object*> bots;
  for (Collider* c : Physics::OverlapSphere(centre, contactRadius)) {
    if (!c || isOwnOrChild(c, gameObject())) continue;
    GameObject* other = c->gameObject();
    if (other->CompareTag("Bot")) {
      bots.insert(other);
      if (!botsTouched_.count(other)) onBot(other);
    } else if (other->CompareTag("nth")) {
      callThischar(other);
    }
  }
  botsTouched_ = std::move(bots);

  // The own ramp's tip is measured by its bounds: an empty ramp has a body of zero length, and a
  // flat box is not reliably reported by overlap queries though it still blocks the walk.
  // A staircase gate moves the stage on without advanceGate: the lane is read from the current
  // gate, or the next ramp would never take the player's snow.
  if (Stairs* current = stairAt(stage, assignedStairIndex)) assignStair = current;
  Collider* filler = assignStair ? assignStair->FillerCollider.get() : nullptr;
  if (filler && filler->isActiveAndEnabled() && filler->CompareTag("SnowFiller")) {
    Vector3 lo, hi;
    filler->bounds(lo, hi);
    Vector3 nearest{std::clamp(centre.x, lo.x, hi.x), std::clamp(centre.y, lo.y, hi.y), std::clamp(centre.z, lo.z, hi.z)};
    if ((nearest - centre).sqrMagnitude() <= contactRadius * contactRadius) fillRamp(assignStair.get());
  }
}

void PLayerController::onBot(GameObject* bot) {
  RaceContext* r = race();
  if (invincible || isDead || !r || !r->ballScaleOf) return;
  const float theirs = r->ballScaleOf(bot);
  if (theirs < 0.0f) return;
  if (currentBallScale < theirs) {
    isDead = true;
    startRoutine(stand());
  }
}

// The last of the stock still makes a whole step of ramp; a player who runs dry goes for snow
// on its own.
void PLayerController::fillRamp(Stairs* own) {
  if (animator) animator->Play("slide");
  Transform* body = own->fillerScalerParent.get();
  const SnowSpend spent = spendSnow(body, kFillStep);
  if (spent == SnowSpend::Empty || spent == SnowSpend::NoRamp) return;
  if (SoundManager* s = sounds()) s->PlaySound(s->place);
  if (body->localScale.z >= 1.0f) rampFull(own);
}

void PLayerController::rampFull(Stairs* own) {
  own->FillerCollider->setEnabled(false);
  if (Eliminater* gate = own->gate.get()) gate->thischar(gameObject());
  Stairs* st = stairAt(stage, assignedStairIndex);
  if (st && st->rideKind != RideKind::None) {
    startRoutine(ridePart());
  } else {
    if (SoundManager* s = sounds()) s->PlaySound(s->cheer);
    emojiCue("cheer");
    const bool hadNext = gateAt(stage + 1) != nullptr;
    advanceGate();
    // Past the last gate there is nothing to complete.
    if (hadNext) showInterOnRampComplete();
  }
}

void PLayerController::advanceGate() {
  stage += 1;
  // Past the last gate the stair of the last one stays assigned.
  if (Stairs* next = stairAt(stage, assignedStairIndex)) assignStair = next;
}

void PLayerController::callThischar(GameObject* touched) {
  if (!touched) return;
  if (auto* gate = touched->GetComponentInParent<Eliminater>()) gate->thischar(gameObject());
}

void PLayerController::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("Finish")) return;
  // The race decides who was first: a bot that entered in the same physics step before the
  // player has won, and a race frozen on its time-out takes no finish.
  RaceContext* r = race();
  if (!r || !r->playerFinished()) return;
  other->setEnabled(false);
}

void PLayerController::OnTriggerExit(Collider* other) {
  if (!other) return;
  if (other->CompareTag("gate")) {
    // Only the current stage's gate, left on its far side, moves the player on: stepping back
    // out of it, or brushing the previous gate's volume again from the new stage, would skip a
    // stage and leave the player on a lane of a gate it has not reached.
    Eliminater* current = gateAt(stage);
    // Past the last gate (its ramp filled, or its ride taken) there is no gate left to count.
    if (!current && raceLevel()) return;
    Transform* stageNode = other->transform()->parent();
    Eliminater* ofTrigger = stageNode ? stageNode->gameObject()->GetComponentInChildren<Eliminater>(true) : nullptr;
    if (current && ofTrigger && ofTrigger != current) return;
    const Vector3 out = transform()->position() - other->transform()->position();
    if (current && Vector3::Dot(out, current->transform()->forward()) < 0.0f) return;
    stage += 1;
    if (stage <= 2 && stage < int(mytargetparents.size())) mytiles = mytargetparents[size_t(stage)];
  } else if (other->CompareTag("nth")) {
    callThischar(other->gameObject());
  }
}

// ---------------------------------------------------------------------------------------------
// Knock-down, ramp rides

void PLayerController::Death() {
  if (isDead || invincible) return;
  startRoutine(stand());
}

Routine PLayerController::stand() {
  return knockDown(
      [this] {
        if (SoundManager* s = sounds()) s->PlaySound(s->hit);
        emojiCue("hit");
        setState(2);
        move = false;
        if (SoundManager* s = sounds()) s->setRolling(false);
        if (rb) rb->setVelocity({});
        forgetSize();
      },
      [this] {
        move = true;
        setState(0);
        if (rb) rb->setVelocity({});
      });
}

Routine PLayerController::playLiftPart() { return ridePart(); }
Routine PLayerController::playRidePart() { return ridePart(); }
Routine PLayerController::playSlidePart() { return ridePart(); }

Routine PLayerController::ridePart() {
  Stairs* st = stairAt(stage, assignedStairIndex);
  co_await nextFrame();

  if (playerAgent) playerAgent->setEnabled(false);
  alive = false;
  setState(1);
  RampRide* ride = st ? st->ride() : nullptr;
  if (Transform* stop = ride ? ride->playerStopPos.get() : nullptr) Tween::move(transform(), stop->position(), 0.5f);
  co_await seconds(0.5f);

  advanceGate();
  // Asked again: the ride may have gone in the half second.
  if (RampRide* taking = st ? st->ride() : nullptr) taking->startActivity(transform());
  // No ride to take over: the racer walks on up its full ramp.
  else playerAfterRide();
}

void PLayerController::playerAfterLift() {
  if (playerAgent) playerAgent->setEnabled(true);
  alive = true;
  showInterOnRampComplete();
}

void PLayerController::playerAfterRide() { playerAfterLift(); }
void PLayerController::playerAfterSlide() { playerAfterLift(); }

void PLayerController::showInterOnRampComplete() {
  if (RaceContext* r = race(); r && r->rampCompleteInterstitial) r->rampCompleteInterstitial();
}

// ---------------------------------------------------------------------------------------------
// The win

void PLayerController::startWinWalk(Transform* playerLocation) {
  levelWin = true;
  if (playerLocation) playerWinPos = playerLocation->position();
  // The agent walks the win only from the mesh: the win begins as the player enters the finish
  // trigger, often still on its own ramp, which was filled after the mesh was built and so is
  // not in it. From there the player walks the stretch itself (walkToWinPos).
  if (playerAgent && playerAgent->isActiveAndEnabled() && playerAgent->isOnNavMesh())
    playerAgent->SetDestination(playerWinPos);
  Vector3 look = playerWinPos - transform()->position();
  look.y = 0.0f;
  if (look.sqrMagnitude() > 1e-10f) transform()->setRotation(Quaternion::LookRotation(look));
  walkingToWin_ = true;
  winWalkCheckPos_ = transform()->position();
  winWalkStill_ = 0.0f;
}

void PLayerController::playLevelWin(Transform* playerLocation) {
  startWinWalk(playerLocation);
  startRoutine(playAnim());
}

void PLayerController::playLevelWinD(Transform* playerLocation) {
  startWinWalk(playerLocation);
  startRoutine(playAnimD());
}

void PLayerController::Victory() {
  if (RaceContext* r = race(); r && r->victory) r->victory();
}

Routine PLayerController::playAnim() { return winWalk(false); }
Routine PLayerController::playAnimD() { return winWalk(true); }

Routine PLayerController::winWalk(bool boss) {
  if (RaceContext* r = race(); r && r->stopRaceTimers) r->stopRaceTimers();
  co_await nextFrame();
  co_await until([this] { return Vector3::Distance(transform()->position(), playerWinPos) < 0.2f; });

  walkingToWin_ = false;
  if (playerAgent && playerAgent->isActiveAndEnabled()) playerAgent->ResetPath();
  isDead = true;
  if (animator) animator->Play("Kick");
  if (SoundManager* s = sounds()) {
    s->setRolling(false);
    s->PlaySound(s->rollingBall);
  }
  if (RaceContext* r = race()) {
    if (r->setWalkMuted) r->setWalkMuted(true);
    if (r->clearGameStartedShowInter) r->clearGameStartedShowInter();
  }
  if (!boss) emojiCue("win");
  co_await seconds(0.5f);

  setState(0);
  GameObject* mainBall = winBall(false);
  GameObject* ball = boss ? winBall(true) : mainBall;
  // The Boss kick plays at double speed until the next race scene opens.
  if (boss) Time::setGameplayScale(2.0f);
  Vector3 at = ballScaler ? ballScaler->position() : transform()->position();
  Vector3 scale = ballScaler ? ballScaler->localScale : Vector3{1, 1, 1};
  if (ballScaler) {
    ballScaler->SetParent(nullptr, true);
    ballScaler->gameObject()->SetActive(false);
  }
  if (ball) {
    ball->transform()->setPosition(at);
    ball->transform()->localScale = scale;
    levelWinBallRotate = ball->transform()->childCount() > 0 ? ball->transform()->child(0) : nullptr;
    if (levelWinBallRotate && toRotateBall) levelWinBallRotate->setRotation(toRotateBall->rotation());
    // The roll is measured on the main ball, which stays put in the Boss race: the boss ball
    // travels to the gorilla without spinning.
    winBallPrevious_ = mainBall ? mainBall->transform()->position() : at;
    isLevelWinBall = true;
    ball->SetActive(true);
    if (auto* f = ball->GetComponent<SplineFollower>()) f->follow = true;
  }
  if (RaceContext* r = race(); r && r->showBallCamera) r->showBallCamera(boss ? ball : nullptr);
  if (mainBall) currentAnimBallScale = mainBall->transform()->localScale;
  if (boss) co_return;
  co_await seconds(6.0f);

  if (ball) ball->SetActive(false);
  Victory();
}

void PLayerController::reduceBall() {
  GameObject* ball = winBall(false);
  currentAnimBallScale = currentAnimBallScale - Vector3{1, 1, 1} * reduceOneBlockBall;
  if (!ball) return;
  Tween::kill(ball->transform());
  if (currentAnimBallScale.x <= 0.0f) {
    if (auto* f = ball->GetComponent<SplineFollower>()) f->follow = false;
    ball->transform()->localScale = {};
    isLevelWinBall = false;
  } else {
    Tween::scale(ball->transform(), currentAnimBallScale, 0.3f);
  }
}

// ---------------------------------------------------------------------------------------------

void PLayerController::setState(int s) {
  if (animator) animator->SetInteger("State", s);
}

void PLayerController::emojiCue(const char* what) {
  EmojiController* tag = emoji.get();
  if (!tag) return;
  const std::string cue = what;
  if (cue == "hit") tag->hit();
  else if (cue == "cheer") tag->cheer();
  else if (cue == "win") tag->win();
}

void PLayerController::hashState(Hasher& h) const {
  h.add(stage);
  h.add(currentBallScale);
  h.add(isDead);
  h.add(invincible);
  h.add(alive);
}

}  // namespace flurry
