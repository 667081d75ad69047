/*
 * Moves queued records to the collector by two paths that share batchRequest() and settle():
 * beforeUpdate() polls one HttpCall from frame to frame, while flush() blocks and fetches in a
 * loop. settle() judges each answer, removes the acknowledged records and keeps the failure count
 * and backoff. Records stay in RecordQueue while a batch is in flight, so that batch must be
 * settled before the next one is built, or the same records go out again.
 */
#include "platform/record_upload.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/os.h"
#include "platform/record_queue.h"
#include "platform/time.h"

namespace flurry {

namespace {
std::string gCollector;
constexpr double kMaxBackoff = 30.0;
constexpr double kIdleSeconds = 1.0;  // between batches while the queue is empty
}  // namespace

void RecordUploader::setCollector(const std::string& url) { gCollector = url; }
const std::string& RecordUploader::collector() { return gCollector; }

// Sets count to 0 for an empty queue but still builds a request, so callers check count before
// sending. Each line is joined in as it stands, being a JSON object already.
HttpRequest RecordUploader::batchRequest(int& count) {
  const std::vector<QueuedRecord> batch = RecordQueue::oldest(kBatch);
  count = int(batch.size());
  HttpRequest req;
  req.method = "POST";
  req.url = gCollector;
  req.timeoutSeconds = 10;
  req.maxBytes = 1u << 20;
  std::string body = "{\"records\":[";
  for (std::size_t i = 0; i < batch.size(); ++i) body += (i ? "," : "") + batch[i].line;
  body += "]}";
  req.body = std::move(body);
  return req;
}

// Takes the acknowledged records off the queue; returns how many, or -1 for a failed batch.
int RecordUploader::settle(const HttpResponse& r) {
  std::vector<std::string> ids;
  bool ok = r.ok();
  std::string why = ok ? "" : (r.outcome == HttpOutcome::Status ? "status " + std::to_string(r.status) : httpOutcomeName(r.outcome));
  if (ok) {
    // With exceptions off, malformed JSON gives a discarded value, which is not an object and so
    // counts as a failed batch.
    nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
    if (j.is_object() && j.contains("ack") && j["ack"].is_array()) {
      for (const auto& id : j["ack"])
        if (id.is_string()) ids.push_back(id.get<std::string>());
    } else {
      ok = false;
      why = "an answer without an ack list";
    }
  }
  if (!ok) {
    ++failedBatches_;
    // Failures in a row give 1, 2, 4, 8, 16, then 30 seconds, since 32 is over the cap; a good
    // answer sets it back to 0.
    backoff_ = backoff_ <= 0 ? 1.0 : std::min(kMaxBackoff, backoff_ * 2);
    if (!saidFailing_)
      Log::error("analytics upload: the collector did not take a batch (" + why + (r.error.empty() ? "" : ": " + r.error) +
                 "); records stay queued and are sent again");
    saidFailing_ = true;
    return -1;
  }
  if (saidFailing_) Log::info("analytics upload: the collector takes batches again");
  saidFailing_ = false;
  backoff_ = 0;
  const int removed = RecordQueue::remove(ids);
  acked_ += removed;
  return removed;
}

void RecordUploader::beforeUpdate(float) {
  if (gCollector.empty()) return;
  const double now = Time::unscaledTime;
  if (call_.started()) {
    if (!call_.done()) return;
    // settle() reads the response held by call_, so it runs before call_ is replaced; the empty
    // call lets a later frame start the next batch.
    const int got = settle(*call_.response());
    call_ = HttpCall();
    nextAt_ = now + (got < 0 ? backoff_ : 0.0);
    return;
  }
  if (now < nextAt_ || !Os::networkReachable()) return;
  int count = 0;
  HttpRequest req = batchRequest(count);
  if (count == 0) {
    nextAt_ = now + kIdleSeconds;
    return;
  }
  call_ = HttpCall(std::move(req));
}

int RecordUploader::flush(double seconds) {
  if (gCollector.empty() || !Os::networkReachable()) return 0;
  // A batch under way finishes first, so its records are not sent twice in a row.
  if (call_.started()) {
    while (!call_.done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    settle(*call_.response());
    call_ = HttpCall();
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int total = 0;
  while (std::chrono::steady_clock::now() < until) {
    int count = 0;
    HttpRequest req = batchRequest(count);
    if (count == 0) break;
    const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
    // Cuts the timeout to the time left, but not below half a second: with 3 s left, 10 becomes 3.
    req.timeoutSeconds = std::max(0.5, std::min(req.timeoutSeconds, left));
    const int got = settle(Http::fetch(req));
    // 0 ends the loop too: after an answer that removed nothing, the same records would be sent
    // again at once.
    if (got <= 0) break;
    total += got;
  }
  return total;
}

}  // namespace flurry
