/*
 * Turns control points into a dense polyline with a running length per sample, then answers path
 * queries from that table, so fractions mean shares of distance. Queries for length, position,
 * travel and projection go through rebuild(), which redoes the table only when the points differ
 * from its cached copy. CheckTriggers() stands apart from the table: it compares two fractions
 * with the trigger positions and calls the listeners in travel order.
 */
#include "platform/spline_computer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"

namespace flurry {

namespace {
// Straight pieces per pair of neighbouring points: 3 points give 2 * 24 + 1 = 49 samples. A higher
// value follows the curve more closely but lengthens the scan in Project().
constexpr int kSamplesPerSegment = 24;

// Knot spacing of the centripetal form: the square root of the chord length, never zero so that
// repeated points do not divide by nothing.
float knotStep(Vector3 a, Vector3 b) { return std::max(std::sqrt((b - a).magnitude()), 1e-4f); }

// Barry and Goldman's pyramid for one segment P1..P2 at u in 0..1.
Vector3 catmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
  // The knots t0..t3 rise strictly, which keeps the divisors below above zero. t runs only from t1
  // to t2, so u = 0 gives p1 and u = 1 gives p2; p0 and p3 just shape the bend.
  float t0 = 0.0f;
  float t1 = t0 + knotStep(p0, p1);
  float t2 = t1 + knotStep(p1, p2);
  float t3 = t2 + knotStep(p2, p3);
  float t = t1 + (t2 - t1) * u;
  Vector3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
  Vector3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
  Vector3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
  Vector3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
  Vector3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
  return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

// The start of a move is excluded and its end included, so consecutive moves raise a trigger once:
// with a Forward trigger at 0.5, the move 0.2 to 0.5 raises it and 0.5 to 0.8 does not.
bool crosses(const SplineTrigger& tr, double from, double to) {
  bool fwd = from < tr.position && to >= tr.position;
  bool back = from > tr.position && to <= tr.position;
  switch (tr.type) {
    case SplineTriggerType::Forward: return fwd;
    case SplineTriggerType::Backward: return back;
    case SplineTriggerType::Double: return fwd || back;
  }
  return false;
}
}  // namespace

SplineTrigger& SplineTriggerGroup::AddTrigger(double position, std::string triggerName, SplineTriggerType type) {
  SplineTrigger t;
  t.position = std::clamp(position, 0.0, 1.0);
  t.name = std::move(triggerName);
  t.type = type;
  triggers.push_back(std::move(t));
  return triggers.back();
}

void SplineComputer::rebuild() const {
  // Comparing the whole list notices direct writes to points without a notification. built_ is
  // needed because an empty list equals the initially empty cache, which would leave the tables
  // unfilled.
  if (built_ && cachedPoints_ == points) return;
  cachedPoints_ = points;
  built_ = true;
  samples_.clear();
  lengths_.clear();
  const auto& p = points;
  size_t n = p.size();
  if (n == 0) {
    // An empty path still gets one sample, so samples_[0] and lengths_.back() exist for the
    // queries.
    samples_.push_back(Vector3{});
  } else if (n == 1) {
    samples_.push_back(p[0]);
  } else {
    samples_.push_back(p[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
      // Mirrored end points give the first and last segments a natural run-in.
      Vector3 p0 = i > 0 ? p[i - 1] : p[0] * 2.0f - p[1];
      Vector3 p3 = i + 2 < n ? p[i + 2] : p[n - 1] * 2.0f - p[n - 2];
      // k starts at 1 because the segment's start is already stored. The last sample copies the
      // control point, so rounding cannot pull the curve off it.
      for (int k = 1; k <= kSamplesPerSegment; ++k)
        samples_.push_back(k == kSamplesPerSegment ? p[i + 1]
                                                    : catmullRom(p0, p[i], p[i + 1], p3, float(k) / kSamplesPerSegment));
    }
  }
  lengths_.resize(samples_.size());
  lengths_[0] = 0.0f;
  // Running distance from the start; it never decreases, which the binary search in Evaluate()
  // depends on.
  for (size_t i = 1; i < samples_.size(); ++i) lengths_[i] = lengths_[i - 1] + (samples_[i] - samples_[i - 1]).magnitude();
}

float SplineComputer::CalculateLength() const {
  rebuild();
  return lengths_.back();
}

float SplineComputer::distanceAt(double percent) const {
  return float(std::clamp(percent, 0.0, 1.0)) * CalculateLength();
}

SplineSample SplineComputer::Evaluate(double percent) const {
  rebuild();
  SplineSample s;
  s.percent = std::isfinite(percent) ? std::clamp(percent, 0.0, 1.0) : 0.0;
  float total = lengths_.back();
  // Without length there is nothing to divide by, so the first sample stands for each fraction,
  // and the forward fallback avoids a zero tangent.
  if (samples_.size() < 2 || total <= 0.0f) {
    s.position = samples_[0];
    if (points.size() >= 2) s.forward = (points.back() - points.front()).normalized();
    if (s.forward == Vector3{}) s.forward = Vector3::forward();
    return s;
  }
  float d = float(s.percent) * total;
  // Finds the first sample beyond d. With lengths 0, 2, 5, 9 and d = 5, hi is 3, lo is 2 and u is
  // 0; d = 9 finds none, so the clamp brings hi back to 3 and u becomes 1.
  size_t hi = size_t(std::upper_bound(lengths_.begin(), lengths_.end(), d) - lengths_.begin());
  hi = std::clamp<size_t>(hi, 1, samples_.size() - 1);
  size_t lo = hi - 1;
  // Skip zero-length pieces (repeated points) for the tangent.
  float span = lengths_[hi] - lengths_[lo];
  float u = span > 1e-9f ? (d - lengths_[lo]) / span : 0.0f;
  s.position = Vector3::LerpUnclamped(samples_[lo], samples_[hi], u);
  Vector3 dir = samples_[hi] - samples_[lo];
  // Widens the chord towards the end first, then towards the start, until it has a direction. Only
  // the tangent is affected; the position is already set.
  for (size_t a = lo, b = hi; dir.sqrMagnitude() < 1e-12f && (a > 0 || b + 1 < samples_.size());) {
    if (b + 1 < samples_.size()) ++b;
    else --a;
    dir = samples_[b] - samples_[a];
  }
  s.forward = dir.normalized();
  if (s.forward == Vector3{}) s.forward = Vector3::forward();
  return s;
}

Vector3 SplineComputer::EvaluatePosition(double percent) const { return Evaluate(percent).position; }
Vector3 SplineComputer::EvaluateDirection(double percent) const { return Evaluate(percent).forward; }

double SplineComputer::Travel(double from, float distance) const {
  float total = CalculateLength();
  // With no length or a non-finite distance the follower's fraction stays where it was, clamped; a
  // non-finite start becomes 0.
  if (total <= 0.0f || !std::isfinite(from) || !std::isfinite(distance)) return std::isfinite(from) ? std::clamp(from, 0.0, 1.0) : 0.0;
  return std::clamp(std::clamp(from, 0.0, 1.0) + double(distance) / double(total), 0.0, 1.0);
}

// Scans each piece for its nearest point and converts the best one to a fraction. For a piece from
// (0,0,0) to (4,0,0) and the point (1,0,3), u is 4 / 16 = 0.25 and the squared distance 9. On a
// tie the earlier piece wins.
double SplineComputer::Project(Vector3 point) const {
  rebuild();
  float total = lengths_.back();
  if (samples_.size() < 2 || total <= 0.0f) return 0.0;
  float best = 1e30f, bestD = 0.0f;
  for (size_t i = 1; i < samples_.size(); ++i) {
    Vector3 a = samples_[i - 1], ab = samples_[i] - a;
    float len2 = ab.sqrMagnitude();
    float u = len2 > 1e-12f ? std::clamp(Vector3::Dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    float dist2 = (a + ab * u - point).sqrMagnitude();
    if (dist2 < best) {
      best = dist2;
      bestD = lengths_[i - 1] + (lengths_[i] - lengths_[i - 1]) * u;
    }
  }
  return double(bestD / total);
}

SplineTriggerGroup* SplineComputer::triggerGroup(int index) {
  if (index < 0 || index >= int(triggerGroups.size())) {
    Log::error("Spline '" + name + "': no trigger group " + std::to_string(index) + " (it has " +
               std::to_string(triggerGroups.size()) + ")");
    return nullptr;
  }
  return &triggerGroups[size_t(index)];
}

void SplineComputer::CheckTriggers(double from, double to, SplineFollower* who, int group) {
  if (from == to) return;
  // Collect first: a listener may add triggers or groups, which would move the ones we hold.
  struct Hit {
    size_t g, t;
    double pos;
  };
  std::vector<Hit> hits;
  for (size_t g = 0; g < triggerGroups.size(); ++g) {
    // A negative group watches all groups; an index past the last one matches nothing and logs
    // nothing.
    if (group >= 0 && size_t(group) != g) continue;
    auto& trs = triggerGroups[g].triggers;
    for (size_t t = 0; t < trs.size(); ++t)
      if (trs[t].enabled && crosses(trs[t], from, to)) hits.push_back({g, t, trs[t].position});
  }
  bool forward = to > from;
  // Going from 0.9 to 0.1 raises 0.7 before 0.3. Triggers at the same position keep their group
  // and list order in both directions.
  std::stable_sort(hits.begin(), hits.end(),
                   [&](const Hit& a, const Hit& b) { return forward ? a.pos < b.pos : a.pos > b.pos; });
  for (const Hit& h : hits) {
    // An earlier listener may have shortened a list, so the indices are checked again before use.
    if (h.g >= triggerGroups.size() || h.t >= triggerGroups[h.g].triggers.size()) continue;
    // Copy the listeners so the trigger may be changed from inside one of them.
    auto listeners = triggerGroups[h.g].triggers[h.t].onCross;
    listeners.invoke(who);
  }
}

}  // namespace flurry
