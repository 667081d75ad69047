// The development server on cpp-httplib. One catch-all handler per method looks the path up in
// our own table, so a path is matched exactly, never as a pattern.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/dev_server.h"
#include "platform/files.h"

namespace flurry {

namespace {
constexpr std::size_t kServedFileBytes = 64u << 20;
}

bool parseDevServerBehaviour(const std::string& text, DevServerBehaviour& out) {
  const auto colon = text.find(':');
  const std::string name = text.substr(0, colon);
  const std::string arg = colon == std::string::npos ? "" : text.substr(colon + 1);
  auto number = [&](double& v) {
    if (arg.empty()) return false;
    char* end = nullptr;
    v = std::strtod(arg.c_str(), &end);
    return end && *end == '\0' && v >= 0 && v < 1e6;
  };
  DevServerBehaviour b;
  double v = 0;
  if (name == "normal" && arg.empty()) {
    b.mode = DevServerBehaviour::Mode::Normal;
  } else if (name == "slow" && number(v)) {
    b.mode = DevServerBehaviour::Mode::Slow;
    b.delaySeconds = v;
  } else if (name == "fail" && (arg.empty() || (number(v) && v >= 100 && v < 600 && v == int(v)))) {
    b.mode = DevServerBehaviour::Mode::Fail;
    if (!arg.empty()) b.failStatus = int(v);
  } else if (name == "throttle" && (arg.empty() || (number(v) && v == int(v)))) {
    b.mode = DevServerBehaviour::Mode::Throttle;
    if (!arg.empty()) b.retryAfterSeconds = int(v);
  } else if (name == "hang" && arg.empty()) {
    b.mode = DevServerBehaviour::Mode::Hang;
  } else {
    return false;
  }
  out = b;
  return true;
}

struct DevServer::Impl {
  struct Route {
    std::string file;
    std::string body;
    std::string contentType;
    bool fromFile = false;
  };
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  bool running = false;
  DevServerBehaviour behaviour;
  std::map<std::string, Route> gets;
  std::set<std::string> postPaths;
  std::vector<DevServerPost> posts;
  int requests = 0;
  // Collecting paths: the out file and the ids it holds.
  struct Collector {
    std::FILE* out = nullptr;
    std::set<std::string> held;
  };
  std::map<std::string, Collector> collectors;
  long long collected = 0, duplicates = 0;
  ~Impl() {
    for (auto& [path, c] : collectors)
      if (c.out) std::fclose(c.out);
  }

  // Writes a batch's new records and answers with every id it holds. Under the mutex.
  void collect(Collector& c, const httplib::Request& req, httplib::Response& res) {
    nlohmann::json batch = nlohmann::json::parse(req.body, nullptr, false);
    if (batch.is_discarded() || !batch.is_object() || !batch.contains("records") || !batch["records"].is_array()) {
      res.status = 400;
      res.set_content("{\"error\":\"a batch is {\\\"records\\\":[...]}\"}", "application/json");
      return;
    }
    nlohmann::json ack = nlohmann::json::array();
    std::string lines;
    std::vector<std::string> fresh;
    for (const nlohmann::json& r : batch["records"]) {
      if (!r.is_object() || !r.contains("id") || !r["id"].is_string()) continue;
      const std::string id = r["id"].get<std::string>();
      ack.push_back(id);
      if (c.held.count(id) || std::find(fresh.begin(), fresh.end(), id) != fresh.end()) {
        ++duplicates;
        continue;
      }
      fresh.push_back(id);
      lines += r.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    if (!lines.empty() && (std::fwrite(lines.data(), 1, lines.size(), c.out) != lines.size() || std::fflush(c.out) != 0)) {
      res.status = 500;
      return;
    }
    for (auto& id : fresh) c.held.insert(id);
    collected += (long long)fresh.size();
    res.set_content(nlohmann::json{{"ack", ack}}.dump(), "application/json");
  }

  // Applies the behaviour; true when the request is answered by it (fail, throttle, or a stop
  // during a hold), false when the route should answer.
  bool behave(httplib::Response& res) {
    std::unique_lock<std::mutex> lock(mutex);
    ++requests;
    const DevServerBehaviour b = behaviour;
    switch (b.mode) {
      case DevServerBehaviour::Mode::Normal: return false;
      case DevServerBehaviour::Mode::Slow:
        wake.wait_for(lock, std::chrono::duration<double>(b.delaySeconds), [&] { return stopping; });
        if (stopping) {
          res.status = 503;
          return true;
        }
        return false;
      case DevServerBehaviour::Mode::Fail: res.status = b.failStatus; return true;
      case DevServerBehaviour::Mode::Throttle:
        res.status = 429;
        res.set_header("Retry-After", std::to_string(b.retryAfterSeconds));
        return true;
      case DevServerBehaviour::Mode::Hang:
        wake.wait(lock, [&] { return stopping; });
        res.status = 503;
        return true;
    }
    return false;
  }

  void onGet(const httplib::Request& req, httplib::Response& res) {
    if (behave(res)) return;
    Route route;
    {
      std::lock_guard<std::mutex> lock(mutex);
      auto it = gets.find(req.path);
      if (it == gets.end()) {
        res.status = 404;
        return;
      }
      route = it->second;
    }
    if (!route.fromFile) {
      res.set_content(route.body, route.contentType);
      return;
    }
    std::string body, why;
    if (!Files::readRegular(route.file, kServedFileBytes, body, why)) {
      res.status = 404;
      res.set_content(route.file + ": " + why, "text/plain");
      return;
    }
    res.set_content(body, route.contentType);
  }

  void onPost(const httplib::Request& req, httplib::Response& res) {
    if (behave(res)) return;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = collectors.find(req.path); it != collectors.end()) {
      posts.push_back({req.path, req.body});
      collect(it->second, req, res);
      return;
    }
    if (!postPaths.count(req.path)) {
      res.status = 404;
      return;
    }
    posts.push_back({req.path, req.body});
    res.set_content("{}", "application/json");
  }
};

DevServer::DevServer() : impl_(std::make_unique<Impl>()) {
  impl_->server.Get(".*", [this](const httplib::Request& q, httplib::Response& r) { impl_->onGet(q, r); });
  impl_->server.Post(".*", [this](const httplib::Request& q, httplib::Response& r) { impl_->onPost(q, r); });
}

DevServer::~DevServer() { stop(); }

void DevServer::serveFile(const std::string& path, const std::string& file) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->gets[path] = {file, "", "application/json", true};
}

void DevServer::serveText(const std::string& path, const std::string& body, const std::string& contentType) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->gets[path] = {"", body, contentType, false};
}

void DevServer::acceptPosts(const std::string& path) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->postPaths.insert(path);
}

bool DevServer::collectPosts(const std::string& path, const std::string& outFile, std::string* why) {
  Impl::Collector c;
  {
    std::ifstream in(outFile);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
      if (r.is_object() && r.contains("id") && r["id"].is_string()) c.held.insert(r["id"].get<std::string>());
    }
  }
  std::string reason;
  c.out = Files::appendRegular(outFile, reason);
  if (!c.out) {
    if (why) *why = "cannot append to " + outFile + " (" + reason + ")";
    return false;
  }
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (auto it = impl_->collectors.find(path); it != impl_->collectors.end() && it->second.out) std::fclose(it->second.out);
  impl_->collectors[path] = std::move(c);
  return true;
}

long long DevServer::collectedCount() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->collected;
}

long long DevServer::duplicateCount() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->duplicates;
}

void DevServer::setBehaviour(const DevServerBehaviour& b) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->behaviour = b;
  impl_->wake.notify_all();
}

bool DevServer::start(int port, std::string* why) {
  if (impl_->running) return true;
  int bound = -1;
  if (port == 0) {
    bound = impl_->server.bind_to_any_port("127.0.0.1");
  } else if (port > 0 && port < 65536 && impl_->server.bind_to_port("127.0.0.1", port)) {
    bound = port;
  }
  if (bound <= 0) {
    if (why) *why = "cannot listen on 127.0.0.1:" + std::to_string(port);
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->port = bound;
    impl_->running = true;
    impl_->stopping = false;
  }
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // httplib's stop() is a no-op until its loop runs, so a stop right after start would leave
  // the loop waiting on accept for ever: start returns once the loop is up.
  for (int i = 0; i < 5000 && !impl_->server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void DevServer::stop() {
  if (!impl_->running) return;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stopping = true;
    impl_->wake.notify_all();
  }
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->running = false;
}

void DevServer::wait() {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  impl_->wake.wait(lock, [&] { return impl_->stopping || !impl_->running; });
}

int DevServer::port() const { return impl_->port; }

std::string DevServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

int DevServer::requestCount() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->requests;
}

std::vector<DevServerPost> DevServer::posts() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->posts;
}

}  // namespace flurry
