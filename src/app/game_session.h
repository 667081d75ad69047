#pragma once
// What every way of running the game shares: the data folder, the log file, the seed, the
// preference store, the scenes and the engine, and the summary line printed at the end.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/engine.h"

namespace flurry::app {

struct Session {
  Options options;
  std::string dataDir;
  std::uint64_t seed = 0;
  std::unique_ptr<Engine> engine;
  std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
  long frames = 0;
};

/// Prepares the data folder, log, seed and store; with openStartScene, builds the engine and
/// opens build index 0. Returns false (with one line in `error`) when the data folder cannot
/// be made.
bool openSession(const Options& o, Session& s, std::string& error, bool openStartScene = true);
/// Opens the first scene: the --scene one when given (an unknown name exits with a log line
/// and false), else build index 0.
bool openFirstScene(const Options& o);
/// Runs one frame and counts it.
void stepSession(Session& s, float dt);
/// The summary JSON line: frames, sim_seconds, wall_seconds, scene, hash.
std::string summaryLine(const Session& s);
/// Tears the engine down (objects get their OnDestroy) and closes the store.
void closeSession(Session& s);

}  // namespace flurry::app
