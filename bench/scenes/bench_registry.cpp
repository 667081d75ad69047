/*
 * Creates the scenario map on first call, so static Registrars can run in any order.
 */
#include "scenes/bench_registry.h"

namespace flurry::bench {
std::map<std::string, BenchFn>& benchRegistry() {
  static std::map<std::string, BenchFn> registry;
  return registry;
}
}  // namespace flurry::bench
