#include "race/ai_controller.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_manager.h"
#include "platform/character_visual.h"
#include "platform/follow_camera.h"
#include "platform/hasher.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/trail_points.h"
#include "race/eliminater.h"
#include "race/emoji_controller.h"
#include "race/player_controller.h"
#include "race/quarn_manager.h"
#include "race/race_context.h"
#include "state/level_behaiour.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {

// Snow a bot spends per physics step in contact with a ramp filler, and the fill it adds.
constexpr float kBotFillStep = 0.1f;
constexpr float kCollectTurnRate = 5.0f;
constexpr float kDanceSeconds = 5.0f;
// Arrival distances of the phases.
constexpr float kStepReach = 0.15f, kRampFootReach = 0.5f, kBackDownReach = 0.25f;
// The player's lane at every gate.
constexpr int kPlayerLane = 1;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The layout

LevelBehaiour* AIcontroller::level() const {
  RaceContext* race = RaceContext::current();
  return race && race->currentLevel ? race->currentLevel() : nullptr;
}

Eliminater* AIcontroller::gateAt(int s) const {
  LevelBehaiour* l = level();
  if (!l || s < 0 || s >= int(l->eliminaters.size())) return nullptr;
  return l->eliminaters[size_t(s)].get();
}

// The stair of this bot's lane at the current gate. assignStair is only moved on at ramp gates,
// so a staircase gate or a ride would leave it pointing back at a gate already passed; the lane
// is therefore always read from the current gate.
Stairs* AIcontroller::myStair() const {
  Eliminater* g = gateAt(stage);
  if (!g || assignedStairIndex < 0 || assignedStairIndex >= int(g->Stairs_.size())) return assignStair.get();
  return g->Stairs_[size_t(assignedStairIndex)].get();
}

int AIcontroller::gateType() const {
  Eliminater* g = gateAt(stage);
  return g ? g->type : -1;
}

float AIcontroller::ballScaleOf(GameObject* bot) {
  if (!bot || !bot->CompareTag("Bot")) return -1.0f;
  AIcontroller* ai = bot->GetComponent<AIcontroller>();
  return ai ? ai->currentBallScale : -1.0f;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle and the race manager's calls

void AIcontroller::Awake() {
  if (!emoji) emoji = gameObject()->GetComponentInChildren<EmojiController>(true);
}

void AIcontroller::setMyTargetTiles() {
  mytargetparents.clear();
  if (LevelBehaiour* l = level())
    for (auto& group : l->tilesManager)
      if (group) mytargetparents.push_back(group->gameObject());
}

void AIcontroller::Start() {
  if (shield) shield->SetActive(false);
  stage = 0;
  havethismany = 0;
  if (!agent) agent = gameObject()->GetComponent<NavMeshAgent>();
  if (!animator) animator = gameObject()->GetComponent<Animator>();
  if (!Bag && transform()->childCount() > 2) Bag = transform()->child(2)->gameObject();
  if (!trailRenderer) trailRenderer = gameObject()->GetComponent<SnowTrail>();
  if (!visual) visual = gameObject()->GetComponentInChildren<CharacterVisual>();
  if (!bodyCollider) bodyCollider = gameObject()->GetComponent<Collider>();
  // A name tag added after the bot was made (the race scene gives each bot its own).
  if (!emoji) emoji = gameObject()->GetComponentInChildren<EmojiController>(true);
  carethismany = drawCareThisMany();
  addstairscases();
  collection = true;
  GoToTile();
  isDead = false;
  previousPosition = transform()->position();
  if (!assignStair) assignStair = myStair();
}

void AIcontroller::startAi() {
  // The layout sets the bots' pace; taken once, when the race first starts them.
  if (!paceTaken_) {
    if (LevelBehaiour* l = level()) {
      const float pace = l->botPace();
      speed *= pace;
      if (agent) agent->speed *= pace;
      if (collection && havethismany == 0) carethismany = drawCareThisMany();
    }
    paceTaken_ = true;
  }
  move = true;
  trigger("Run");
}

int AIcontroller::drawCareThisMany() const {
  LevelBehaiour* l = level();
  return l ? Random::range(l->botTilesFrom, l->botTilesTo + 1) : Random::range(5, 15);
}

// The design only drops the switch; an agent left with its path would carry the bot on to its
// tile while it plays Idle, so the path goes too.
void AIcontroller::stopAi() {
  move = false;
  trigger("Idle");
  clearPath();
}

void AIcontroller::startMovingAfterLift() { afterRide(isLift); }
void AIcontroller::startMovingAfterRide() { afterRide(isRide); }
void AIcontroller::startMovingAfterSlide() { afterRide(isSlide); }

void AIcontroller::afterRide(bool& flag) {
  flag = false;
  movetoplace = false;
  trigger("Run");
  passGate();
  // The throw left the body to gravity; a falling, sliding body under a walking agent drags it
  // to a crawl, so the body goes back to being carried, and the agent starts where it landed.
  if (auto* rb = gameObject()->GetComponent<Rigidbody>()) rb->isKinematic = true;
  if (agent) {
    agent->setEnabled(true);
    agent->Warp(transform()->position());
  }
}

// ---------------------------------------------------------------------------------------------
// Stage loading and choices

void AIcontroller::addstairscases() {
  LevelBehaiour* l = level();
  if (!l || stage > int(l->eliminaters.size()) - 1) return;
  staircase.clear();
  MyTargets.clear();
  mytiles = stage < int(mytargetparents.size()) ? mytargetparents[size_t(stage)] : Ref<GameObject>();
  if (stage < int(l->tilesManager.size()) && l->tilesManager[size_t(stage)])
    l->tilesManager[size_t(stage)]->assigncolor(MyTargets, "bot", stage);
  if (Eliminater* g = gateAt(stage)) {
    // The player's lane is left to the player.
    for (int i = 0; i < int(g->Stairs_.size()); ++i)
      if (i != kPlayerLane && g->Stairs_[size_t(i)] && g->Stairs_[size_t(i)]->stairs) staircase.push_back(g->Stairs_[size_t(i)]);
  }
  collection = true;
}

void AIcontroller::GoToTile() {
  const float r = float(Random::range(0, 10));
  setSolid(true);
  const Vector3 at = transform()->position();
  for (auto& t : MyTargets) {
    if (t && Vector3::Distance(t->position(), at) > r) {
      TargetTile = t;
      break;
    }
  }
  // Kept or new, the target has not been counted on this choice.
  tileCounted_ = false;
}

void AIcontroller::ChooseACase() {
  if (staircase.empty()) {
    Log::error("AIcontroller '" + gameObject()->name + "': no staircase to climb at gate " + std::to_string(stage));
    return;
  }
  Thisstaircase = staircase[size_t(Random::range(0, int(staircase.size())))];
  oandnth();
}

void AIcontroller::oandnth() {
  Stairs* st = Thisstaircase.get();
  if (!st || !st->stairs) return;
  transform()->LookAt(st->stairs.get());
  if (!st->othstep || !st->nthstep) {
    Log::error("AIcontroller: the staircase of '" + st->gameObject()->name + "' has no marked steps");
    return;
  }
  othstep = st->othstep;
  nthstep = st->nthstep;
  fillerParent = othstep->transform();
  fillerScalerCollider = nthstep->transform();
  collection = false;
  placeing = true;
  transform()->LookAt(othstep->transform());
}

void AIcontroller::ChooseBCase() {
  Stairs* st = myStair();
  if (!st || !st->fillerScalerParent || !st->FillerCollider) {
    Log::error("AIcontroller '" + gameObject()->name + "': no ramp on lane " + std::to_string(assignedStairIndex));
    return;
  }
  collection = false;
  placeing = true;
  fillerParent = st->fillerScalerParent;
  fillerScalerCollider = st->FillerCollider->transform();
  transform()->LookAt(fillerParent.get());
}

void AIcontroller::stepsOverFiller() {
  placeSnow = movetoplace = collection = placeing = false;
  backdown = true;
  backDownTarget = fillerParent;
  if (backDownTarget) transform()->LookAt(backDownTarget.get());
}

// ---------------------------------------------------------------------------------------------
// Every frame

void AIcontroller::Update() {
  showPoseAndFurrow();
  keepBallInside(transform(), toRotateBall.get());
  if (!move) return;
  if (collection) handleCollection();
  if (placeing) handlePlaceing();
  if (placeSnow) handlePlaceSnow();
  if (isLift) handleRidePhase(isLift);
  if (isRide) handleRidePhase(isRide);
  if (isSlide) handleRidePhase(isSlide);
  if (movetoplace) handleMovetoplace();
  if (backdown) handleBackdown();
  unstick();
  growBall();
  rollBall();
}

// A bot walking the mesh that makes no headway (set down by a landing or a knock on a scrap of
// the mesh its tiles cannot be reached from, or pressed into a corner) would stand for the rest
// of the race: after 3 s it draws a new tile, after 6 s it is set back on the mesh a step
// towards where it is going.
void AIcontroller::unstick() {
  const Vector3 at = transform()->position();
  if (!(collection || placeing) || isDead || !agent || !agent->isActiveAndEnabled() ||
      Vector3::Distance(at, stillFrom_) > 0.3f) {
    stillTime_ = 0.0f;
    stillFrom_ = at;
    nudged_ = false;
    return;
  }
  stillTime_ += Time::deltaTime;
  if (stillTime_ > 3.0f && !nudged_) {
    nudged_ = true;
    clearPath();
    if (collection) GoToTile();
  }
  if (stillTime_ > 6.0f) {
    const Vector3 goal = collection && TargetTile ? TargetTile->position() : fillerParent ? fillerParent->position() : at;
    clearPath();
    agent->Warp(Vector3::MoveTowards(at, goal, 1.5f));
    stillTime_ = 0.0f;
    stillFrom_ = transform()->position();
    nudged_ = false;
  }
}

void AIcontroller::handleCollection() {
  // Every tile of the stage visited (or the layout came after the first frame): the snow is
  // still there, so the stage's tiles are taken again.
  if (MyTargets.empty()) addstairscases();
  // A draw that found no tile farther than R leaves a bot without any target standing for good
  // (a start point close to its stage's snow, R = 9): it draws again until one qualifies.
  if (!TargetTile) GoToTile();
  if (!TargetTile) return;
  walkTo(TargetTile->position());
  Vector3 d = TargetTile->position() - transform()->position();
  if (d.sqrMagnitude() > 1e-10f)
    transform()->setRotation(
        Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(d), Time::deltaTime * kCollectTurnRate));
}

void AIcontroller::handlePlaceing() {
  if (gateType() == 0) {
    if (!othstep) return;
    walkTo(othstep->transform()->position());
    transform()->LookAt(othstep->transform());
    if (Vector3::Distance(transform()->position(), othstep->transform()->position()) < kStepReach) {
      placeing = false;
      placeSnow = true;
      if (nthstep) transform()->LookAt(nthstep->transform());
    }
  } else {
    if (!fillerParent) return;
    walkTo(fillerParent->position());
    transform()->LookAt(fillerParent.get());
    if (Vector3::Distance(transform()->position(), fillerParent->position()) < kRampFootReach) {
      placeing = false;
      placeSnow = true;
      if (fillerScalerCollider) transform()->LookAt(fillerScalerCollider.get());
    }
  }
}

void AIcontroller::handlePlaceSnow() {
  clearPath();
  if (gateType() == 0) {
    if (!nthstep) return;
    glideTo(nthstep->transform());
    if (Vector3::Distance(transform()->position(), nthstep->transform()->position()) < kStepReach)
      endOfBuild(nthstep->transform(), false);
  } else {
    if (!fillerScalerCollider) return;
    glideTo(fillerScalerCollider.get());
    Stairs* st = myStair();
    if (st && st->fillerScalerParent && st->fillerScalerParent->localScale.z >= 1.0f)
      endOfBuild(fillerScalerCollider.get(), true);
  }
}

void AIcontroller::endOfBuild(Transform* climbTarget, bool disableAgentForRide) {
  Stairs* st = myStair();
  const RideKind kind = st ? st->rideKind : RideKind::None;
  isLift = kind == RideKind::Lift;
  isRide = kind == RideKind::Ride;
  isSlide = kind == RideKind::Slide;
  if (kind == RideKind::None) {
    movetoplace = true;
    if (climbTarget) transform()->LookAt(climbTarget);
  } else if (disableAgentForRide && agent) {
    clearPath();
    agent->setEnabled(false);
  }
  placeing = false;
  placeSnow = false;
}

void AIcontroller::handleRidePhase(bool& flag) {
  // The manager may hand the bot straight back, which moves it on a gate: the ride is read first.
  Stairs* st = myStair();
  RampRide* ride = st ? st->ride() : nullptr;
  Transform* stop = ride ? ride->playerStopPos.get() : nullptr;
  if (!stop) {
    // A ramp marked for a ride without one: walk over it instead.
    flag = false;
    movetoplace = true;
    if (agent) agent->setEnabled(true);
    return;
  }
  glideTo(stop);
  if (Vector3::Distance(transform()->position(), stop->position()) >= kStepReach) return;
  flag = false;
  trigger("Idle");
  ride->startActivity(transform());
}

void AIcontroller::handleMovetoplace() {
  clearPath();
  Transform* top = gateType() == 0 ? (nthstep ? nthstep->transform() : nullptr) : fillerScalerCollider.get();
  if (!top) return;
  glideTo(top);
  if (Vector3::Distance(transform()->position(), top->position()) < kStepReach) passGate();
}

void AIcontroller::handleBackdown() {
  clearPath();
  if (!backDownTarget) return;
  glideTo(backDownTarget.get());
  if (Vector3::Distance(transform()->position(), backDownTarget->position()) < kBackDownReach) {
    havethismany = 0;
    backdown = false;
    carethismany = drawCareThisMany();
    GoToTile();
    collection = true;
  }
}

void AIcontroller::rollBall() {
  CalculateSpeed(transform()->position());
  rotateSpeed = speedV * visualRotationSpeed;
  if (toRotateBall) toRotateBall->Rotate({rotateSpeed * Time::deltaTime, 0, 0}, Space::Self);
}

float AIcontroller::CalculateSpeed(Vector3 position) {
  const float dt = Time::deltaTime > 0.0f ? Time::deltaTime : 0.1f;
  speedV = Vector3::Distance(previousPosition, position) / dt;
  previousPosition = position;
  return speedV;
}

void AIcontroller::showPoseAndFurrow() {
  if (visual && animator) visual->setPose(CharacterVisual::poseFromName(animator->poseName()));
  if (trailView && trailRenderer) {
    trailView->points.clear();
    for (const TrailPoint& p : trailRenderer->points()) trailView->points.push_back(p.position);
  }
}

void AIcontroller::glideTo(Transform* t) {
  const Vector3 target = t->position();
  transform()->setPosition(Vector3::MoveTowards(transform()->position(), target, speed * Time::deltaTime));
  if ((target - transform()->position()).sqrMagnitude() > 1e-10f) transform()->LookAt(target);
}

// The design sets the destination every frame; asking again for the same spot would only make
// the agent plan the same path again.
void AIcontroller::walkTo(Vector3 target) {
  if (!agent || !agent->isActiveAndEnabled()) return;
  if (destinationSet_ && (agent->hasPath() || agent->pathPending()) && Vector3::Distance(lastDestination_, target) < 1e-3f)
    return;
  destinationSet_ = agent->SetDestination(target);
  lastDestination_ = target;
}

void AIcontroller::clearPath() {
  // A path that failed to plan still holds the agent on the mesh: drop it whatever its state.
  if (agent && agent->isActiveAndEnabled()) agent->ResetPath();
  destinationSet_ = false;
}

// ---------------------------------------------------------------------------------------------
// Passing a gate

void AIcontroller::passGate() {
  if (Eliminater* g = gateAt(stage)) g->thischar(gameObject());
  movetoplace = false;
  stage += 1;
  havethismany = 0;
  carethismany = drawCareThisMany();
  if (Stairs* next = myStair(); next && gateAt(stage)) assignStair = next;
  addstairscases();
  GoToTile();
  setSolid(true);
}

// ---------------------------------------------------------------------------------------------
// Contacts

void AIcontroller::FixedUpdate() {
  // The player's character controller gets no collision notices; find it by overlap.
  const Vector3 centre = transform()->position() + Vector3{0, bodyHeight, 0};
  std::set<Object*> now;
  for (Collider* c : Physics::OverlapSphere(centre, contactRadius, "Player", true)) {
    if (!c || c->transform()->IsChildOf(transform())) continue;
    now.insert(c->gameObject());
    if (!playerTouched_.count(c->gameObject())) onRacer(c->gameObject());
  }
  playerTouched_ = std::move(now);
}

void AIcontroller::OnTriggerEnter(Collider* other) {
  if (!other) return;
  if (other->CompareTag("cude")) {
    onTile(other);
  } else if (other->CompareTag("nth")) {
    callThischar(other->gameObject());
  } else if (other->CompareTag("Finish")) {
    // The race decides who was first; a finish it refuses (taken already, or frozen on its
    // time-out) changes nothing.
    RaceContext* race = RaceContext::current();
    if (!race || !race->botFinished(gameObject())) return;
    other->setEnabled(false);
    finished = true;
    startRoutine(Faileddialog());
  }
}

void AIcontroller::OnTriggerStay(Collider* other) {
  if (!other) return;
  if (other->CompareTag("nth")) {
    callThischar(other->gameObject());
  } else if (other->CompareTag("cude") && !tileCounted_ && TargetTile && other->transform() == TargetTile.get()) {
    // A tile chosen while the bot already stands in it sends no enter; without this the bot
    // would stand on it for ever (a kept target after a draw that found nothing farther).
    onTile(other);
  }
}

void AIcontroller::onTile(Collider* other) {
  if (!TargetTile || other->transform() != TargetTile.get()) return;
  tileCounted_ = true;
  MyTargets.erase(std::remove_if(MyTargets.begin(), MyTargets.end(),
                                 [&](const Ref<Transform>& t) { return !t || t.get() == other->transform(); }),
                  MyTargets.end());
  if (placeing) return;
  havethismany += 1;
  if (havethismany == carethismany) {
    if (gateType() == 0) ChooseACase();
    else ChooseBCase();
  } else {
    GoToTile();
  }
}

void AIcontroller::OnCollisionEnter(const Collision& c) {
  if (!c.collider) return;
  if (c.collider->CompareTag("SnowFiller")) onFiller(c.collider);
  else if (c.gameObject && (c.gameObject->CompareTag("Bot") || c.gameObject->CompareTag("Player"))) onRacer(c.gameObject);
}

void AIcontroller::OnCollisionStay(const Collision& c) {
  if (c.collider && c.collider->CompareTag("SnowFiller")) onFiller(c.collider);
}

// Any lane's ramp takes a bot's snow, not only its own: the filler touched is the one filled.
void AIcontroller::onFiller(Collider* filler) {
  if (!trailRenderer) return;
  Stairs* lane = Stairs::ofFiller(filler);
  Transform* body = lane ? lane->fillerScalerParent.get() : nullptr;
  switch (spendSnow(body, kBotFillStep)) {
    case SnowSpend::Empty:
      // Arriving at the ramp with nothing to spend (knocked down on the way) would leave the bot
      // pushing for ever: it goes back for snow as if it had just run out.
      if (placeSnow) stepsOverFiller();
      return;
    case SnowSpend::NoRamp: return;
    case SnowSpend::RanDry: stepsOverFiller(); break;
    case SnowSpend::Spent: break;
  }
  if (body->localScale.z >= 1.0f) filler->setEnabled(false);
}

void AIcontroller::onRacer(GameObject* other) {
  if (!other || invincible || movetoplace || placeSnow || backdown || currentBallScale <= 0.0f || isDead) return;
  bool down = false;
  if (other->CompareTag("Bot")) {
    AIcontroller* o = other->GetComponent<AIcontroller>();
    if (!o) return;
    const int mine = Bag ? Bag->transform()->childCount() : 0;
    const int theirs = o->Bag ? o->Bag->transform()->childCount() : 0;
    if (theirs > mine) down = true;
    if (currentBallScale <= o->currentBallScale) down = true;
  } else if (other->CompareTag("Player")) {
    PLayerController* p = other->GetComponent<PLayerController>();
    if (!p) return;
    if (currentBallScale <= p->currentBallScale) {
      down = true;
      if (SoundManager* s = SoundManager::instance.get()) s->PlaySound(s->hit);
    }
  }
  if (down) Death();
}

void AIcontroller::callThischar(GameObject* touched) {
  if (!touched) return;
  if (auto* g = touched->GetComponentInParent<Eliminater>()) g->thischar(gameObject());
}

// ---------------------------------------------------------------------------------------------
// Knock-down and the lost race

void AIcontroller::Death() {
  isDead = true;
  clearPath();
  startRoutine(stand());
}

// The bot keeps its ball's size: once up, the ball shrinks from it towards the new trail's.
Routine AIcontroller::stand() {
  return knockDown(
      [this] {
        if (emoji) emoji->hit();
        trigger("knock");
        move = false;
      },
      [this] {
        transform()->setPosition(transform()->position() + Vector3{0, 0.1f, 0});
        move = true;
        trigger("Run");
      });
}

Routine AIcontroller::Faileddialog() {
  if (QuarnManager* q = QuarnManager::instance.get()) q->isTimerRunning = false;
  RaceContext* race = RaceContext::current();
  if (race && race->stopRaceTimers) race->stopRaceTimers();
  if (race && race->watchRacer) race->watchRacer(transform());
  move = false;
  clearPath();
  trigger("Dance");
  if (race && race->setWalkMuted) race->setWalkMuted(true);
  co_await seconds(kDanceSeconds);

  // The lost panel and the freeze are the race's to show.
  if (RaceContext* r = RaceContext::current()) r->showLostPanel();
}

void AIcontroller::trigger(const char* name) {
  if (animator) animator->SetTrigger(name);
}

void AIcontroller::hashState(Hasher& h) const {
  h.add(stage);
  h.add(collection);
  h.add(placeing);
  h.add(placeSnow);
  h.add(movetoplace);
  h.add(backdown);
  h.add(havethismany);
  h.add(carethismany);
  h.add(currentBallScale);
  h.add(isDead);
  h.add(invincible);
}

}  // namespace flurry
