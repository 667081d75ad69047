#pragma once
// The windowed game: an SDL window, the 3D renderer and the UI drawn over it.
#include <string>
#include <vector>

#include "app/options.h"

namespace flurry::app {

/// Opens the window and runs the game until it is closed, on the current engine (or one of its
/// own). Unless a scene is loaded already it opens build index 0 (or the test yard while the
/// build list is empty). With --screenshot and --run-seconds it runs that much
/// game time at a fixed 1/60 s, writes the last frame as PNG and returns. Returns the process
/// exit code: 0 on a normal close, 2 when there is no display, 1 on other failures.
int runWindowed(const Options& o);

/// Milliseconds since this process started (from the kernel's start time when it can read it).
double msSinceProcessStart();

/// Writes the current GL framebuffer (`width` × `height`) as PNG. False (with a log line)
/// when the file cannot be written.
bool writeFramebufferPng(const std::string& path, int width, int height);

}  // namespace flurry::app
