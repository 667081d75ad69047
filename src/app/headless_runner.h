#pragma once
#include "app/options.h"

namespace flurry::app {

/// Runs the game without a window at fixed 1/60 s frames, as fast as it can; with
/// --run-seconds it stops after that much frame time and prints the summary line. Returns the
/// process exit code.
int runHeadless(const Options& o);
/// The --prefs command: "dump" prints every stored entry as one JSON line, "set" writes the one
/// entry parsePrefEntry reads from the options (a bad one: one line on stderr, exit code 2).
/// Neither opens a window or a scene. Returns the exit code.
int runPrefs(const Options& o);
/// Runs a benchmark scenario by name and prints its JSON line. Returns the exit code.
int runBench(const Options& o);

}  // namespace flurry::app
