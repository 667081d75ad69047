/*
 * Runs a development HTTP server in the foreground and reports on stdout in JSON lines. Routes,
 * behaviour and the optional POST collection are set before the server starts, so the first
 * request already meets the full configuration. The main thread then sleeps until a signal handler
 * raises a shared flag, stops the server and prints the collection counts.
 */
#include "app/serve_config.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/dev_server.h"
#include "platform/files.h"
#include "platform/json_line.h"

namespace flurry::app {

namespace {
std::atomic<bool> stopAsked{false};
void onStopSignal(int) { stopAsked.store(true); }
}  // namespace

int runServeConfig(const Options& o) {
  DevServer server;
  std::string why;
  server.serveFile("/config", o.serveConfig);
  server.serveFile("/", o.serveConfig);
  DevServerBehaviour b;
  parseDevServerBehaviour(o.serveMode, b);  // checked when the options were read
  server.setBehaviour(b);
  if (!o.collect.empty() && !server.collectPosts("/collect", o.collect, &why)) {
    std::fprintf(stderr, "flurry: %s\n", why.c_str());
    return 1;
  }
  // The bytes read here are not used: the read only tells whether to warn, and a failure does not
  // end the run.
  std::string body;
  if (!Files::readRegular(o.serveConfig, 64u << 20, body, why))
    std::fprintf(stderr, "flurry: %s cannot be read yet (%s); it is answered 404 until it can\n", o.serveConfig.c_str(), why.c_str());
  if (!server.start(o.port, &why)) {
    std::fprintf(stderr, "flurry: %s\n", why.c_str());
    return 1;
  }
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  JsonLine started;
  started.text("serving", o.serveConfig).text("url", server.url("/config")).text("mode", o.serveMode);
  if (!o.collect.empty()) started.text("collect", server.url("/collect")).text("out", o.collect);
  std::printf("%s\n", started.str().c_str());
  // A piped stdout is block-buffered, so without the flush a waiting parent would not see the line
  // while the loop runs.
  std::fflush(stdout);
  while (!stopAsked.load()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  server.stop();
  if (!o.collect.empty())
    std::printf("%s\n", JsonLine().integer("collected", server.collectedCount()).integer("duplicates", server.duplicateCount()).str().c_str());
  return 0;
}

}  // namespace flurry::app
