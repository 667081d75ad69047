#pragma once
// The one seeded random generator of a run: the same seed gives the same run.
#include <cstdint>

namespace flurry {

namespace Random {
/// Restarts the sequence from a seed.
void seed(std::uint64_t s);
/// The seed of the current sequence.
std::uint64_t currentSeed();
/// Integer in [a, b): b is excluded; a when b <= a.
int range(int a, int b);
/// Float in [a, b]: both ends included.
float range(float a, float b);
/// Float in [0, 1].
float value();
/// Raw 64 bits, for code that needs its own stream.
std::uint64_t next();
}  // namespace Random

}  // namespace flurry
