/*
 * Fades a group of scenery pieces together while one of them hides the player from the camera.
 * Start records the pieces, their alphas and a ball round them; each LateUpdate then asks
 * inTheWay, which tries the cheap ball test before the box tests, and moves one shared fade
 * towards the answer.
 */
#include "race/see_through.h"

#include <algorithm>
#include <cmath>

#include "platform/render_world.h"
#include "platform/time.h"
#include "race/race_context.h"

namespace flurry {

namespace {
// The points of the player the camera must see: the middle and the head, world units above
// its feet.
constexpr float kMiddle = 0.8f, kHead = 1.7f;
}  // namespace

bool SeeThrough::segmentMeetsBox(Vector3 a, Vector3 b, Vector3 half) {
  // Slabs: the part of the segment inside each axis's slab, intersected.
  float t0 = 0.0f, t1 = 1.0f;
  const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z}, h[3] = {half.x, half.y, half.z};
  for (int k = 0; k < 3; ++k) {
    const float d = to[k] - from[k];
    // A segment parallel to this slab never crosses its faces, and dividing by d would blow up: it
    // is either inside for its whole length or misses the box.
    if (std::fabs(d) < 1e-7f) {
      if (from[k] < -h[k] || from[k] > h[k]) return false;
      continue;
    }
    // Entry and exit as fractions of the segment. From -2 to 2 with half 0.5, lo is 0.375 and hi
    // is 0.625.
    float lo = (-h[k] - from[k]) / d, hi = (h[k] - from[k]) / d;
    if (lo > hi) std::swap(lo, hi);
    t0 = std::max(t0, lo);
    t1 = std::min(t1, hi);
    if (t0 > t1) return false;
  }
  return true;
}

bool SeeThrough::blocksView(const Transform& piece, Vector3 eye, Vector3 target, float margin) {
  const Vector3 s = piece.lossyScale();
  const float sx = std::fabs(s.x), sy = std::fabs(s.y), sz = std::fabs(s.z);
  if (!(sx > 1e-6f && sy > 1e-6f && sz > 1e-6f)) return false;
  // The test runs in the piece's local space, so the world margin is divided by the scale. At
  // scale 0.3 and margin 0.15 the half extent is 1.0, which is 0.3 in world units.
  const Vector3 half{0.5f + margin / sx, 0.5f + margin / sy, 0.5f + margin / sz};
  return segmentMeetsBox(piece.InverseTransformPoint(eye), piece.InverseTransformPoint(target), half);
}

void SeeThrough::Start() {
  pieces_.clear();
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) pieces_.push_back({r, r->material.color.a});
  // One ball round all the pieces (scenery stands still): most frames the line of sight passes
  // far from it, and the pieces need no look at all.
  Vector3 sum{};
  for (const Piece& p : pieces_) sum = sum + p.renderer->transform()->position();
  centre_ = pieces_.empty() ? transform()->position() : sum * (1.0f / float(pieces_.size()));
  radius_ = 0.0f;
  for (const Piece& p : pieces_) {
    const Transform* t = p.renderer->transform();
    const Vector3 s = t->lossyScale();
    // Half the box's diagonal reaches its corners however the piece is turned.
    const float half = 0.5f * std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    radius_ = std::max(radius_, Vector3::Distance(centre_, t->position()) + half);
  }
  radius_ += margin;
}

bool SeeThrough::nearLine(Vector3 a, Vector3 b) const {
  const Vector3 ab = b - a;
  const float len2 = Vector3::Dot(ab, ab);
  // Clamping keeps the nearest point on the segment, so a ball behind the eye or beyond the player
  // is not counted; a zero-length segment uses `a`.
  const float t = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(centre_ - a, ab) / len2) : 0.0f;
  return Vector3::Distance(centre_, a + ab * t) <= radius_;
}

bool SeeThrough::inTheWay() const {
  RaceContext* race = RaceContext::current();
  GameObject* player = race && race->playerObject ? race->playerObject() : nullptr;
  RenderWorld* world = Engine::current().findSystem<RenderWorld>();
  if (!player || !world || !player->activeInHierarchy()) return false;
  const Vector3 eye = world->view.position;
  const Vector3 feet = player->transform()->position();
  if (!nearLine(eye, feet + Vector3{0, kMiddle, 0}) && !nearLine(eye, feet + Vector3{0, kHead, 0})) return false;
  for (const Piece& p : pieces_) {
    const MeshRenderer* r = p.renderer.get();
    if (!r || !r->isActiveAndEnabled()) continue;
    const Transform& t = *r->transform();
    if (blocksView(t, eye, feet + Vector3{0, kMiddle, 0}, margin) || blocksView(t, eye, feet + Vector3{0, kHead, 0}, margin))
      return true;
  }
  return false;
}

void SeeThrough::LateUpdate() {
  const float goal = inTheWay() ? 1.0f : 0.0f;
  // Once the fade has settled, the materials are left alone.
  if (goal == fade_) return;
  const float step = fadeSeconds > 0 ? Time::unscaledDeltaTime / fadeSeconds : 1.0f;
  fade_ = Mathf::MoveTowards(fade_, goal, step);
  // Scales the recorded alpha, not the current one, so repeated frames don't compound. Halfway to
  // 0.3, keep is 0.65, and a piece of alpha 0.8 is drawn at 0.52.
  const float keep = Mathf::Lerp(1.0f, Mathf::Clamp01(seeThroughAlpha), fade_);
  for (Piece& p : pieces_)
    if (MeshRenderer* r = p.renderer.get()) r->material.color.a = p.alpha * keep;
}

}  // namespace flurry
