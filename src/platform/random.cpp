/*
 * Draws pseudo-random numbers from one process-wide State. seed() fills its four words through
 * splitmix(), next() returns a result and steps them, and value() and both range() overloads draw
 * through next(), so the order of calls decides what each caller gets. Init seeds it with 0 during
 * static initialisation.
 */
#include "platform/random.h"

namespace flurry::Random {
namespace {
// splitmix64 seeding a xoshiro256**: small, fast and the same on every platform.
struct State {
  std::uint64_t s[4] = {1, 2, 3, 4};
  std::uint64_t seed = 0;
};
State& st() {
  static State s;
  return s;
}
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
struct Init {
  Init() { seed(0); }
} init;
}  // namespace

void seed(std::uint64_t s) {
  State& S = st();
  S.seed = s;
  std::uint64_t x = s;
  for (auto& w : S.s) w = splitmix(x);
}

std::uint64_t currentSeed() { return st().seed; }

std::uint64_t next() {
  auto& s = st().s;
  std::uint64_t result = rotl(s[1] * 5, 7) * 9;
  std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

int range(int a, int b) {
  if (b <= a) return a;
  // Widened to 64 bits because b - a can overflow int. For range(-2, 3) the span is 5, the
  // remainder 0..4 and the result -2..2.
  std::uint64_t span = std::uint64_t(std::int64_t(b) - std::int64_t(a));
  return int(std::int64_t(a) + std::int64_t(next() % span));
}

float value() { return float(next() >> 40) / float((1u << 24) - 1); }

float range(float a, float b) { return a + (b - a) * value(); }

}  // namespace flurry::Random
