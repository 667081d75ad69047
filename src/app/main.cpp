#include <cstdio>

#include "app/options.h"
#include "app/window_app.h"
#include "scenes/bench_registry.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  flurry::app::Options o;
  std::string error;
  if (!flurry::app::parseOptions(argc, argv, o, error)) {
    std::fprintf(stderr, "flurry: %s\n%s\n", error.c_str(), flurry::app::usageLine().c_str());
    return 2;
  }
  if (!o.bench.empty()) {
    auto& reg = flurry::bench::benchRegistry();
    auto it = reg.find(o.bench);
    if (it == reg.end()) return 2;
    std::string line = it->second({o.frames, o.dataDir});
    if (line.empty()) return 1;
    std::printf("%s\n", line.c_str());
    return 0;
  }
  if (!o.headless) return flurry::app::runWindowed(o);
  flurry::Log::info("Flurry starting");
  return 0;
}
