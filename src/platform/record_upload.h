#pragma once
// Sends the queued analytics records (RecordQueue) to the collector in batches over HTTP, and
// deletes a record only once the collector's answer acknowledges it.
//
// Rules:
// - A batch is a POST of `{"records":[record, ...]}` (the oldest first, at most kBatch) to the
//   collector's address; the answer `{"ack":["id", ...]}` names the records it holds. Only those
//   leave the queue: a lost answer, a refused batch or a dead collector leaves every record
//   queued, and the next batch (or the next run) sends it again. The collector keeps a record
//   once per id, so a resend is never counted twice.
// - One request at a time, off the frame (HttpCall); after a failure the next try waits 1, 2,
//   4 ... up to 30 s of real time, with one log line per run of failures (not one per try).
// - Offline (Os::networkReachable() false) nothing is sent; records wait.
// - With no collector set nothing is sent; records wait for a run that has one.
// An engine system: made on first use, one per engine.
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/http.h"

namespace flurry {

class RecordUploader final : public EngineSystem {
 public:
  /// Records per batch at most.
  static constexpr int kBatch = 200;

  /// The collector's address for this run ("" for none: records stay queued).
  static void setCollector(const std::string& url);
  /// The collector in use.
  static const std::string& collector();

  /// Polls the batch in flight and starts the next one when due.
  void beforeUpdate(float dt) override;
  /// Sends batches on the calling thread until the queue is empty, a batch fails or `seconds`
  /// pass (a clean exit hands over what it can). Returns the records acknowledged.
  int flush(double seconds);

  /// Records the collector acknowledged in this run.
  long long acknowledged() const { return acked_; }
  /// Batches that failed in this run.
  int failures() const { return failedBatches_; }

 private:
  HttpRequest batchRequest(int& count);
  int settle(const HttpResponse& r);
  HttpCall call_;
  double nextAt_ = 0;
  double backoff_ = 0;
  bool saidFailing_ = false;
  long long acked_ = 0;
  int failedBatches_ = 0;
};

}  // namespace flurry
