// The development server on cpp-httplib. One catch-all handler per method looks the path up in
// our own table, so a path is matched exactly, never as a pattern.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <thread>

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
