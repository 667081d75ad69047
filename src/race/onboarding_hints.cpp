#include "race/onboarding_hints.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs.h"
#include "platform/time.h"
#include "race/emoji_controller.h"
#include "race/player_controller.h"
#include "race/race_context.h"
#include "race/stairs.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
void show(const Ref<GameObject>& g, bool on) {
  if (g && g->activeSelf() != on) g->SetActive(on);
}

// The mark on a player's snow meter: a child of the meter's frame, made with the name tag.
RectTransform* meterMarkOf(PLayerController* pc) {
  if (!pc || !pc->emoji || !pc->emoji->ballScale) return nullptr;
  Transform* meter = pc->emoji->ballScale->transform()->parent();
  Transform* mark = meter ? meter->Find("EnoughMark") : nullptr;
  return mark ? RectTransform::of(mark->gameObject()) : nullptr;
}

// Width of the meter's fill, canvas units: the mark's x runs over it.
constexpr float kMeterFill = 208.0f;
}  // namespace

bool OnboardingHints::shows(RaceMode mode, int level, bool won) {
  if (won) return false;
  return mode == RaceMode::Tutorial || (mode == RaceMode::Main && level == 0);
}

bool OnboardingHints::firstLevelWon() { return PlayerPrefs::GetInt(MyPlayerPrefs::OnboardingDone, 0) != 0; }

void OnboardingHints::recordWin(RaceMode mode, int level) {
  if (mode == RaceMode::Main && level == 0 && !firstLevelWon()) PlayerPrefs::SetInt(MyPlayerPrefs::OnboardingDone, 1);
}

float OnboardingHints::enoughMark(float rampFill) {
  if (!std::isfinite(rampFill)) return 1.0f;
  return std::clamp(1.0f - rampFill, 0.0f, 1.0f);
}

bool OnboardingHints::needsMoreSnow(float stock, float rampFill, float distanceToFoot, float near) {
  return stock <= 0.0f && rampFill > 0.0f && rampFill < 1.0f && distanceToFoot <= near;
}

void OnboardingHints::Start() {
  RaceContext* race = RaceContext::current();
  active_ = race && shows(race->mode, race->numbers.selected, firstLevelWon());
  hideAll();
}

void OnboardingHints::hideAll() {
  for (const Ref<GameObject>* g : {&steerHint, &moreSnowHint, &laneArrow, &lanePulse}) show(*g, false);
  if (RaceContext* race = RaceContext::current(); race && race->playerObject)
    if (GameObject* p = race->playerObject())
      if (RectTransform* mark = meterMarkOf(p->GetComponent<PLayerController>()); mark && mark->gameObject()->activeSelf())
        mark->gameObject()->SetActive(false);
}

void OnboardingHints::Update() {
  if (!active_) return;
  RaceContext* race = RaceContext::current();
  GameObject* player = race && race->playerObject ? race->playerObject() : nullptr;
  PLayerController* pc = player ? player->GetComponent<PLayerController>() : nullptr;
  if (!race || !pc || race->phase() != RacePhase::Racing) {
    hideAll();
    // A decided race puts the hints away for this scene; the next one asks again.
    if (race && race->decided()) active_ = false;
    return;
  }
  clock_ += Time::unscaledDeltaTime;
  const Vector3 at = player->transform()->position();
  if (!startTaken_) start_ = at, startTaken_ = true;

  // Steering: until the player has gone a few steps; the hand sways from side to side.
  if (!steered_ && Vector3::Distance(start_, at) >= steerDistance) steered_ = true;
  show(steerHint, !steered_);
  if (!steered_ && hand) hand->localPosition.x = std::sin(clock_ * 3.0f) * 120.0f;

  // The own lane at this gate.
  Stairs* own = pc->assignStair.get();
  const bool ramp = own && own->fillers && own->fillers->gameObject()->activeInHierarchy();
  const float fill = ramp && own->fillerScalerParent ? own->fillerScalerParent->localScale.z : 0.0f;
  const bool open = own && own->othstep && (ramp ? fill < 1.0f : true) && pc->alive;
  const Vector3 foot = open ? own->othstep->transform()->position() : Vector3{};
  // The arrow shows the way; once the player stands at the foot it would only hide them.
  const bool there = open && Vector3::Distance(Vector3{at.x, foot.y, at.z}, foot) < 1.5f;
  show(laneArrow, open && !there);
  show(lanePulse, open);
  if (open && laneArrow) laneArrow->transform()->setPosition(foot + Vector3{0, 2.2f + 0.25f * std::sin(clock_ * 4.0f), 0});
  if (open && lanePulse) {
    lanePulse->transform()->setPosition(foot + Vector3{0, 0.03f, 0.4f});
    const float grow = 1.0f + 0.18f * std::sin(clock_ * 5.0f);
    lanePulse->transform()->localScale = {1.4f * grow, 1.0f, 1.4f * grow};
  }

  // The meter's mark: how much snow the ramp still needs.
  if (RectTransform* mark = meterMarkOf(pc)) {
    const bool markOn = ramp && fill < 1.0f;
    if (mark->gameObject()->activeSelf() != markOn) mark->gameObject()->SetActive(markOn);
    if (markOn) mark->setAnchoredPosition({-kMeterFill * 0.5f + kMeterFill * enoughMark(fill), 0});
  }

  const float stock = pc->trailRenderer ? pc->trailRenderer->totalLengthDrawn : 0.0f;
  // Near the ramp: by its foot or by the tip the player pushes at, whichever is closer.
  float away = 1e9f;
  if (open) {
    away = Vector3::Distance(Vector3{at.x, foot.y, at.z}, foot);
    if (own->FillerCollider) {
      const Vector3 tip = own->FillerCollider->transform()->position();
      away = std::min(away, Vector3::Distance(Vector3{at.x, tip.y, at.z}, tip));
    }
  }
  show(moreSnowHint, ramp && needsMoreSnow(stock, fill, away, nearRamp));
}

}  // namespace flurry
