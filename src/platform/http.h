#pragma once
// Plain HTTP for the outside services (remote configuration, event upload): one GET or POST,
// with a time limit and a size limit, and every way it can end as a typed outcome. Backed by
// libcurl (http_curl.cpp); only http:// and https:// addresses are followed, redirects are not.
//
// Rules:
// - Nothing here blocks the frame unless asked to: `HttpCall` runs its request on a worker
//   thread of its own and the frame polls `done()`; `Http::fetch` is the blocking form for that
//   worker and for tools.
// - A request always ends: by its answer, by `timeoutSeconds` (connecting included), by its body
//   passing `maxBytes`, or by `cancel()`. Destroying an `HttpCall` cancels it and waits for its
//   worker, which lets go within about 50 ms.
// - Any HTTP status is an answer (`HttpOutcome::Status`); a 429 is `Throttled`, with the server's
//   Retry-After (seconds, or an HTTP date turned into seconds from now) when it gave one.
// - The response body is kept for any status; a body refused for size is never partly handed on.
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace flurry {

/// One request.
struct HttpRequest {
  std::string method = "GET";                      ///< "GET" or "POST"
  std::string url;                                 ///< http:// or https:// address
  std::string body;                                ///< sent with a POST
  std::string contentType = "application/json";    ///< of the POST body
  std::vector<std::pair<std::string, std::string>> headers;  ///< extra request headers
  double timeoutSeconds = 10.0;                    ///< the whole exchange, connecting included
  std::size_t maxBytes = 1u << 20;                 ///< a longer response body is refused
};

/// How a request ended.
enum class HttpOutcome {
  Status,        ///< the server answered with `status` (any code but 429)
  Throttled,     ///< the server answered 429 Too Many Requests
  TimedOut,      ///< no full answer within the time limit
  TooLarge,      ///< the body passed the size limit
  NoConnection,  ///< the server could not be reached (refused, no route, name not found)
  BadRequest,    ///< the address or method is not one this client sends
  Cancelled,     ///< cancel() or the call's end stopped it
  Failed,        ///< any other transfer failure (`error` says which)
};

/// The outcome's name as log lines give it ("status", "throttled", "timed out", ...).
const char* httpOutcomeName(HttpOutcome o);

/// What came back.
struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::Failed;  ///< how it ended
  int status = 0;                             ///< HTTP status; 0 when no answer came
  std::string body;                           ///< the body (empty unless an answer came in full)
  std::optional<double> retryAfterSeconds;    ///< the answer's Retry-After, seconds from now (>= 0)
  std::string error;                          ///< one line of reason when there was no answer

  /// An answer with a 2xx status.
  bool ok() const { return outcome == HttpOutcome::Status && status >= 200 && status < 300; }
};

namespace Http {
/// Runs `request` on the calling thread and returns when it ends (never past its time limit).
/// `cancel`, when given, stops it soon after it turns true.
HttpResponse fetch(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);
/// Seconds from now named by a Retry-After value: a whole number of seconds, or an HTTP date
/// (a date past gives 0). Empty when it is neither.
std::optional<double> parseRetryAfter(const std::string& value);
}  // namespace Http

/// A request running on a worker thread; the frame asks `done()` and reads `response()`.
/// Movable, not copyable. Destroying it (or assigning over it) cancels the request.
class HttpCall {
 public:
  /// No request.
  HttpCall() = default;
  /// Starts `request` at once on a worker thread.
  explicit HttpCall(HttpRequest request);
  HttpCall(HttpCall&&) noexcept;
  HttpCall& operator=(HttpCall&&) noexcept;
  HttpCall(const HttpCall&) = delete;
  HttpCall& operator=(const HttpCall&) = delete;
  /// Cancels the request and waits for its worker to let go.
  ~HttpCall();

  /// A request was started (it may have ended).
  bool started() const { return state_ != nullptr; }
  /// It has ended; `response()` is ready. False when none was started.
  bool done() const;
  /// The response once `done()`; null before.
  const HttpResponse* response() const;
  /// Stops the request; it ends as Cancelled unless it had ended already.
  void cancel();

 private:
  struct State;
  void finish();
  std::shared_ptr<State> state_;
  std::thread worker_;
};

}  // namespace flurry
