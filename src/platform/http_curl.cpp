// The HTTP client on libcurl: one easy handle per request, no signals (it runs on worker
// threads), only http and https, no redirects.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "platform/http.h"
#include "platform/os.h"

namespace flurry {

const char* httpOutcomeName(HttpOutcome o) {
  switch (o) {
    case HttpOutcome::Status: return "status";
    case HttpOutcome::Throttled: return "throttled";
    case HttpOutcome::TimedOut: return "timed out";
    case HttpOutcome::TooLarge: return "too large";
    case HttpOutcome::NoConnection: return "no connection";
    case HttpOutcome::BadRequest: return "bad request";
    case HttpOutcome::Cancelled: return "cancelled";
    case HttpOutcome::Failed: return "failed";
  }
  return "failed";
}

namespace {

// Runs libcurl's process-wide setup once; workers that arrive together wait in call_once until it
// has finished.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the two callbacks gather for one request. It lives on fetch's stack and libcurl holds its
// address, so it must outlast the transfer.
struct Transfer {
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  std::string retryAfter;
};

// Takes the body piece by piece. The check comes before the append, so the body never grows past
// maxBytes: with a limit of 100 and 60 held, a piece of 50 is refused and one of 40 just fits.
size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// Gets one header line per call and must return its full size, or libcurl ends the transfer. From
// "Retry-After: 120" it keeps "120", without the blanks and the line end; a repeated header
// replaces the earlier value.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string line(data, n);
  const auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    // HTTP header names are case-insensitive, so the comparison is made in lower case.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "retry-after") {
      std::string v = line.substr(colon + 1);
      const auto b = v.find_first_not_of(" \t");
      const auto e = v.find_last_not_of(" \t\r\n");
      t->retryAfter = b == std::string::npos ? "" : v.substr(b, e - b + 1);
    }
  }
  return n;
}

bool schemeAllowed(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

std::optional<double> Http::parseRetryAfter(const std::string& value) {
  if (value.empty()) return std::nullopt;
  // Digits are tested first because curl_getdate also reads dates written as digits alone, such as
  // 20300115, which here is a number of seconds.
  if (std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); })) {
    errno = 0;
    const double s = std::strtod(value.c_str(), nullptr);
    if (errno != 0) return std::nullopt;
    return s;
  }
  const time_t when = curl_getdate(value.c_str(), nullptr);
  if (when < 0) return std::nullopt;
  const double left = std::difftime(when, std::time(nullptr));
  return left > 0 ? left : 0.0;
}

// Turns away what it can before any curl object exists, so the early returns have nothing to free.
// Past that, one easy handle is set up, driven to its end and cleaned up, and only then is the
// curl result translated into an outcome.
HttpResponse Http::fetch(const HttpRequest& request, const std::atomic<bool>* cancel) {
  HttpResponse out;
  if (!schemeAllowed(request.url)) {
    out.outcome = HttpOutcome::BadRequest;
    out.error = "only http:// and https:// addresses are fetched";
    return out;
  }
  if (request.method != "GET" && request.method != "POST") {
    out.outcome = HttpOutcome::BadRequest;
    out.error = "method " + request.method + " is not sent";
    return out;
  }
  if (!Os::networkReachable()) {
    out.outcome = HttpOutcome::NoConnection;
    out.error = "the network is not reachable (offline)";
    return out;
  }
  globalInit();
  CURL* curl = curl_easy_init();
  if (!curl) {
    out.error = "could not make a transfer";
    return out;
  }
  Transfer t;
  t.maxBytes = request.maxBytes;
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  if (request.method == "POST") {
    headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying the body, so the request must stay alive and
    // unchanged until the transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
  }
  char errorText[CURL_ERROR_SIZE] = {0};
  // At least 1 ms, because libcurl reads 0 as no time limit: 0.0004 seconds would truncate to 0.
  const long timeoutMs = std::max(1L, long(request.timeoutSeconds * 1000.0));
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Refuses early when the server announces its length; onBody catches a body that comes without
  // one.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

  // The multi interface with a short poll lets a cancel through within 50 ms, where the easy
  // one would look at the progress callback only about once a second.
  CURLcode rc = CURLE_OK;
  CURLM* multi = curl_multi_init();
  curl_multi_add_handle(multi, curl);
  for (int running = 1; running;) {
    if (cancel && cancel->load()) {
      rc = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      rc = CURLE_FAILED_INIT;
      break;
    }
    if (running) curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  if (rc == CURLE_OK) {
    int left = 0;
    // The transfer's own result comes only in this message, as curl_multi_perform reports on the
    // multi handle. It has to be read before the easy handle is removed, which discards it.
    while (CURLMsg* m = curl_multi_info_read(multi, &left))
      if (m->msg == CURLMSG_DONE) rc = m->data.result;
  }
  // The order matters: the easy handle leaves the multi handle before either is cleaned up, the
  // status is read while the easy handle still exists, and the header list is freed once no
  // transfer uses it.
  curl_multi_remove_handle(multi, curl);
  curl_multi_cleanup(multi);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  const std::string reason = errorText[0] ? errorText : curl_easy_strerror(rc);
  if (rc == CURLE_OK) {
    out.status = int(status);
    out.outcome = status == 429 ? HttpOutcome::Throttled : HttpOutcome::Status;
    out.body = std::move(t.body);
    // Read for any status, so a 503 can carry a wait too.
    out.retryAfterSeconds = parseRetryAfter(t.retryAfter);
    return out;
  }
  out.error = reason;
  // Tested first, since onBody's refusal arrives as a plain write error and would otherwise end as
  // Failed.
  if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    out.outcome = HttpOutcome::TooLarge;
    out.error = "the answer is larger than " + std::to_string(request.maxBytes) + " bytes";
  } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
    out.outcome = HttpOutcome::Cancelled;
  } else if (rc == CURLE_OPERATION_TIMEDOUT) {
    out.outcome = HttpOutcome::TimedOut;
  } else if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_RESOLVE_PROXY) {
    out.outcome = HttpOutcome::NoConnection;
  } else if (rc == CURLE_URL_MALFORMAT || rc == CURLE_UNSUPPORTED_PROTOCOL) {
    out.outcome = HttpOutcome::BadRequest;
  } else {
    out.outcome = HttpOutcome::Failed;
  }
  return out;
}

// Shared by the call and its worker. Only the worker writes the response, and the owner may read
// it only once done is true.
struct HttpCall::State {
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  HttpResponse response;
};

HttpCall::HttpCall(HttpRequest request) : state_(std::make_shared<State>()) {
  // The worker holds its own reference to the state, so moving the HttpCall leaves the address it
  // writes to unchanged.
  worker_ = std::thread([s = state_, r = std::move(request)] {
    s->response = Http::fetch(r, &s->cancel);
    // Release here pairs with the acquire in done(): whoever sees true also sees the whole
    // response.
    s->done.store(true, std::memory_order_release);
  });
}

HttpCall::HttpCall(HttpCall&& other) noexcept : state_(std::move(other.state_)), worker_(std::move(other.worker_)) {}

HttpCall& HttpCall::operator=(HttpCall&& other) noexcept {
  if (this != &other) {
    // Assigning over a joinable std::thread terminates the program, so the old request is
    // cancelled and joined first.
    finish();
    state_ = std::move(other.state_);
    worker_ = std::move(other.worker_);
  }
  return *this;
}

HttpCall::~HttpCall() { finish(); }

// Raises the cancel flag before joining, so the join need not wait out the request's time limit.
// After a move there is no state and no joinable thread, and both steps do nothing.
void HttpCall::finish() {
  cancel();
  if (worker_.joinable()) worker_.join();
}

bool HttpCall::done() const { return state_ && state_->done.load(std::memory_order_acquire); }

const HttpResponse* HttpCall::response() const { return done() ? &state_->response : nullptr; }

void HttpCall::cancel() {
  if (state_) state_->cancel.store(true);
}

}  // namespace flurry
