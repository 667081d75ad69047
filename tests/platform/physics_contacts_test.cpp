#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics_contacts.h"

using namespace flurry;
using namespace flurry::detail;

namespace {

// A pair of colliders by creation order, each side on a given stay in the world.
ContactPair pair(std::uint64_t a, std::uint64_t b, bool trigger = true, std::uint64_t stayA = 1, std::uint64_t stayB = 1) {
  ContactPair p{};
  p.serial[0] = a;
  p.serial[1] = b;
  p.incarnation[0] = stayA;
  p.incarnation[1] = stayB;
  p.trigger = trigger;
  return p;
}

// The notices as "Phase a-b" (a 't' after the serials for a trigger contact), in order.
std::vector<std::string> notices(const std::vector<ContactPair>& before, const std::vector<ContactPair>& now) {
  std::vector<ContactChange> out{{nullptr, ContactPhase::Stay}};  // left over from a last step
  diffContacts(before, now, out);
  std::vector<std::string> v;
  for (const ContactChange& c : out) {
    const char* phase = c.phase == ContactPhase::Enter ? "Enter " : c.phase == ContactPhase::Stay ? "Stay " : "Exit ";
    const ContactPair& p = *c.pair;
    v.push_back(phase + std::to_string(p.serial[0]) + "-" + std::to_string(p.serial[1]) + (p.trigger ? "t" : ""));
    // Enter and Stay name this step's pair, Exit last step's.
    const auto& from = c.phase == ContactPhase::Exit ? before : now;
    EXPECT_TRUE(c.pair >= from.data() && c.pair < from.data() + from.size()) << v.back();
  }
  return v;
}

struct DiffCase {
  const char* what;
  std::vector<ContactPair> before, now;
  std::vector<std::string> expected;
};

}  // namespace

TEST(PhysicsContacts, DiffOfTwoStepsGivesEnterStayExitInKeyOrder) {
  const std::vector<DiffCase> cases = {
      {"nothing either step", {}, {}, {}},
      {"a new pair begins", {}, {pair(1, 2)}, {"Enter 1-2t"}},
      {"a pair in both steps goes on", {pair(1, 2)}, {pair(1, 2)}, {"Stay 1-2t"}},
      {"a pair gone this step ends", {pair(1, 2)}, {}, {"Exit 1-2t"}},
      {"a side that left and came back starts afresh, without an Exit",
       {pair(1, 2, true, 1, 1)}, {pair(1, 2, true, 1, 7)}, {"Enter 1-2t"}},
      {"the trigger and the solid contact of one pair are apart, the trigger first",
       {pair(1, 2, false)}, {pair(1, 2, true)}, {"Enter 1-2t", "Exit 1-2"}},
      {"changes of several pairs come merged by key",
       {pair(1, 2), pair(1, 4), pair(3, 4, false)},
       {pair(1, 3), pair(1, 4), pair(2, 3), pair(3, 4, false)},
       {"Exit 1-2t", "Enter 1-3t", "Stay 1-4t", "Enter 2-3t", "Stay 3-4"}},
      {"every pair ends at once", {pair(1, 2), pair(2, 5), pair(4, 5)}, {}, {"Exit 1-2t", "Exit 2-5t", "Exit 4-5t"}},
  };
  for (const DiffCase& c : cases) EXPECT_EQ(notices(c.before, c.now), c.expected) << c.what;
}
