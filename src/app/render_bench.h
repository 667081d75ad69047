#pragma once
// `flurry --bench render`: a real race drawn in a 1280x720 window, timed frame by frame.
#include <string>

namespace flurry::app {

/// Plays main level `level` (-1: the busiest, the one with the most tiles, hazards and gates)
/// from the start-up scene with the autopilot, three bots, the full HUD and name tags, in a
/// 1280x720 window without vsync; times `frames` frames of the race (0: 600), three passes,
/// and returns {"bench":"render","level":I,"p50_ms":…,"p95_ms":…,"p99_ms":…,"p95_runs":[…],
/// "startup_ms":…,…}: the figures of the pass with the lowest p95, every pass's p95, and the
/// process start to the first frame on screen. Each pass's store lives in its own folder under
/// `dataDir` (empty: a fresh temporary folder). "" when no window or GL context can be had.
std::string runRenderBench(int frames, int level, const std::string& dataDir);

/// The main level with the most to draw: tiles, hazards and gates of its file, the first of
/// equals; 0 when no level file reads.
int busiestLevel();

}  // namespace flurry::app
