// The engine frame against a bare loop over the same components, as Google Benchmark pairs.
#include <benchmark/benchmark.h>

#include "platform/log.h"
#include "scenes/engine_scene.h"

using namespace flurry;

static void BM_EngineFrame(benchmark::State& state) {
  Engine e;
  e.createScene("Bench");
  bench::buildEngineScene(1000);
  e.frame(1.0f / 60.0f);
  for (auto _ : state) e.frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineFrame);

static void BM_BareLoop(benchmark::State& state) {
  Engine e;
  e.createScene("Bench");
  bench::BareLoop bare(bench::buildEngineScene(1000));
  e.frame(1.0f / 60.0f);
  for (auto _ : state) bare.run(1, 1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareLoop);
