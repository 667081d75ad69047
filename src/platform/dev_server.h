#pragma once
// A small HTTP server on 127.0.0.1 for development and tests, so the game's outside-service
// clients meet a real server: `flurry --serve-config FILE` runs one, and tests start one in
// process. Backed by cpp-httplib (dev_server_httplib.cpp), serving on threads of its own.
//
// Rules:
// - It listens on 127.0.0.1 only, never on another interface.
// - A served file is read again at each request (edit it while the game runs); a file that
//   cannot be read answers 404 with the reason as its body.
// - Its behaviour can be changed at any time from any thread and applies to the next request:
//   answer normally, answer after a delay, fail with a status, throttle (429 with Retry-After),
//   or never answer (the request is held until the server stops).
// - stop() (and the destructor) ends every held request and returns once no handler runs.
// - Every POST body received on an accepted path is kept, in order, for `posts()`.
// - A collecting path takes record batches, `{"records":[{..."id":"..."...}, ...]}`: each record
//   with a new id is appended to the out file as one JSON line (on disk before the answer), and
//   the answer `{"ack":[ids]}` names every record of the batch it holds, new or already there,
//   so a resend after a lost answer is acknowledged, never written twice. Ids already in the out
//   file when collecting starts count as held (a restarted collector keeps its word). A batch
//   that is not of that shape is answered 400; a record without a string id is left out of the
//   answer, so its sender keeps it.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace flurry {

/// How the server answers its next requests.
struct DevServerBehaviour {
  enum class Mode {
    Normal,    ///< answer at once
    Slow,      ///< answer after `delaySeconds`
    Fail,      ///< answer `failStatus` with an empty body
    Throttle,  ///< answer 429 with "Retry-After: `retryAfterSeconds`"
    Hang,      ///< never answer: hold the request until the server stops
  };
  Mode mode = Mode::Normal;   ///< what to do
  double delaySeconds = 0;    ///< Slow: seconds before the answer (real time)
  int failStatus = 500;       ///< Fail: the status sent
  int retryAfterSeconds = 60; ///< Throttle: the Retry-After value sent, seconds
};

/// Reads "normal", "slow:S", "fail[:STATUS]", "throttle[:S]" or "hang" (the --serve-mode
/// option). False, leaving `out` alone, for anything else.
bool parseDevServerBehaviour(const std::string& text, DevServerBehaviour& out);

/// One POST the server accepted.
struct DevServerPost {
  std::string path;  ///< the request path
  std::string body;  ///< the body as sent
};

class DevServer {
 public:
  DevServer();
  /// Stops the server if it runs.
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  /// Answers GET `path` with the file at `file` (read at each request), as application/json.
  void serveFile(const std::string& path, const std::string& file);
  /// Answers GET `path` with `body`.
  void serveText(const std::string& path, const std::string& body, const std::string& contentType = "application/json");
  /// Accepts POSTs on `path`: each body is kept and answered 200 (under the behaviour's rules).
  void acceptPosts(const std::string& path);
  /// Collects record batches POSTed to `path` into the JSON-lines file `outFile` (see the top).
  /// False, with one line in `why`, when the file cannot be read or opened for appending.
  bool collectPosts(const std::string& path, const std::string& outFile, std::string* why = nullptr);
  /// Records written to the out file so far by this server, and resent ones it acknowledged
  /// without writing.
  long long collectedCount() const;
  long long duplicateCount() const;
  /// Changes how the next requests are answered (any thread).
  void setBehaviour(const DevServerBehaviour& b);

  /// Starts listening on 127.0.0.1:`port` (0: any free port) on a thread of its own. False, with
  /// one line in `why`, when the port cannot be bound. Routes are set before this.
  bool start(int port, std::string* why = nullptr);
  /// Ends held requests and stops listening; returns once it has stopped. Safe to call twice.
  void stop();
  /// Blocks until stop() is called from another thread (or the process ends).
  void wait();
  /// The port it listens on; 0 before start().
  int port() const;
  /// "http://127.0.0.1:PORT" + `path`.
  std::string url(const std::string& path) const;
  /// Requests received so far, of every method and outcome.
  int requestCount() const;
  /// Every POST accepted so far, in order.
  std::vector<DevServerPost> posts() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace flurry
