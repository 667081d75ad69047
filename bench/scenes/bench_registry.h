#pragma once
// The benchmark scenarios that `flurry --bench NAME` runs. Each prints one JSON line.
#include <functional>
#include <map>
#include <string>

namespace flurry::bench {

struct BenchOptions {
  int frames = 0;          ///< frame count for frame-based scenarios (0: the scenario's default)
  std::string dataDir;     ///< scratch folder the scenario may use
  int level = -1;          ///< main level index for race scenarios (-1: the scenario's choice)
};

/// A scenario returns the JSON line it measured (without newline), or "" on failure.
using BenchFn = std::function<std::string(const BenchOptions&)>;

/// Scenarios by name; each scenario file registers itself with a static Registrar.
std::map<std::string, BenchFn>& benchRegistry();

struct Registrar {
  Registrar(const std::string& name, BenchFn fn) { benchRegistry()[name] = std::move(fn); }
};

}  // namespace flurry::bench
