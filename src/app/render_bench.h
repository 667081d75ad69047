#pragma once
// The render benchmark: a busy race-like scene drawn in a real window, frame after frame.
#include <string>

namespace flurry::app {

/// Draws `frames` frames (0: 600) of four racers on 400 snow tiles with trails, particles and a
/// full HUD at 1280×720 and returns one JSON line: p50_ms, p95_ms, p99_ms, budget_ratio
/// (p95 / 16.67 ms), startup_ms (process start to the first presented frame), and what was drawn.
/// Returns "" (with a log line) when no window can be opened.
std::string runRenderBench(int frames);

}  // namespace flurry::app
