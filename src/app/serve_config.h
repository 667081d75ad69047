#pragma once
// `flurry --serve-config FILE`: the development config server, run until SIGINT or SIGTERM.
#include "app/options.h"

namespace flurry::app {

/// Serves o.serveConfig at /config (and /) on 127.0.0.1:o.port under o.serveMode; prints one JSON
/// line {"serving":FILE,"url":...} once it listens, then runs until interrupted. 0 when stopped
/// by a signal, 1 when the port cannot be bound.
int runServeConfig(const Options& o);

}  // namespace flurry::app
