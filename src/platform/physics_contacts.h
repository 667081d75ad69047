#pragma once
// The physics world's contact bookkeeping, kept apart from Bullet so it can be checked alone.
// Private to the physics backend (physics_bullet.cpp and its neighbours); game code reads the
// notices through Component, never this.
//
// Each step the world lists the pairs that overlap, sorted and without two of one key, and
// diffs that list with the previous step's: a pair only in the new list begins (Enter), one in
// both goes on (Stay), one only in the old list ends (Exit). A pair whose side left the world
// and came back in between (a new incarnation) begins afresh rather than going on; its old
// contact ends silently, as a side that leaves the world sends nothing.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace flurry::detail {

/// One overlapping pair of a step, the side created first at index 0.
struct ContactPair {
  /// Creation order of each side's collider (kept across leaving and re-entering the world).
  std::uint64_t serial[2];
  /// Which stay in the world each side is on: new each time its collider enters.
  std::uint64_t incarnation[2];
  /// Each side's slot in the world, valid while the incarnation still matches.
  int slot[2];
  /// A trigger contact (either side a trigger) rather than a collision.
  bool trigger;
  /// World-space contact point.
  Vector3 point;
  /// Contact normal pointing from side 1 towards side 0.
  Vector3 normal;
  /// The list order: by serials; of one pair of colliders, the trigger contact first.
  bool operator<(const ContactPair& o) const {
    if (serial[0] != o.serial[0]) return serial[0] < o.serial[0];
    if (serial[1] != o.serial[1]) return serial[1] < o.serial[1];
    return trigger && !o.trigger;  // a trigger contact ends before a solid one begins
  }
  /// Same two colliders, same kind of contact (incarnations aside).
  bool sameKey(const ContactPair& o) const {
    return serial[0] == o.serial[0] && serial[1] == o.serial[1] && trigger == o.trigger;
  }
};

/// Where a pair's contact stands this step.
enum class ContactPhase { Enter, Stay, Exit };

/// One notice a step owes: `pair` points into the new list for Enter and Stay, into the old
/// one for Exit.
struct ContactChange {
  const ContactPair* pair = nullptr;
  ContactPhase phase = ContactPhase::Enter;
};

/// The notices that take the pairs `before` to the pairs `now`, in key order (both lists sorted
/// by operator<, no key twice). Replaces what `out` held. Depends on nothing but the two lists;
/// whether a side is still there when its notice goes out is the sender's question.
void diffContacts(const std::vector<ContactPair>& before, const std::vector<ContactPair>& now,
                  std::vector<ContactChange>& out);

}  // namespace flurry::detail
