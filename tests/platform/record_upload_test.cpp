// Queued analytics records against the development collector, both real, on 127.0.0.1: sent in
// batches, deleted only once acknowledged, kept while the collector is down or the run offline,
// and written by the collector once per id.
#include "platform/record_upload.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/analytics.h"
#include "platform/dev_server.h"
#include "platform/os.h"
#include "platform/record_queue.h"
#include "temp_prefs_fixture.h"

using namespace flurry;

namespace {

// Each test gets a temporary preference database, a live collector on its own port and an engine
// to run frames. The uploader reaches the collector through HTTP alone, so the tests judge a send
// by three things: what is left in the queue, what the server counted, and what stands in the
// output file.
class RecordUploadTest : public test::TempPrefsFixture {
 protected:
  void SetUp() override {
    test::TempPrefsFixture::SetUp();
    ASSERT_TRUE(PlayerPrefs::open(file));
    out = (dir / "collected.jsonl").string();
    // The collecting route is set up before the server starts, and the URL is asked for only once
    // it is running.
    ASSERT_TRUE(server.collectPosts("/collect", out));
    ASSERT_TRUE(server.start(0));
    RecordUploader::setCollector(server.url("/collect"));
    e.createScene("T");
  }
  // The collector address and the offline flag are static and outlive the fixture, so they are
  // reset here or the next test would inherit them.
  void TearDown() override {
    RecordUploader::setCollector("");
    Os::setOffline(false);
    server.stop();
    test::TempPrefsFixture::TearDown();
  }
  // A file that does not exist yet gives an empty list. A torn line, or one without a string id,
  // throws and fails the test.
  std::vector<std::string> collectedIds() {
    std::ifstream in(out);
    std::vector<std::string> ids;
    for (std::string l; std::getline(in, l);) ids.push_back(nlohmann::json::parse(l)["id"]);
    return ids;
  }
  // Runs frames until the queue is empty or `seconds` of wall time pass.
  void drain(double seconds = 5) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    e.system<RecordUploader>();
    // Running out of time is not reported, so callers check the queue size themselves. When
    // records are expected to stay, the full time is spent.
    while (RecordQueue::size() > 0 && std::chrono::steady_clock::now() < until) {
      e.frame(1.0f / 60);
      // Frames advance engine time by 1/60 s but take little wall time; the pause gives the real
      // HTTP exchange time to finish.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  DevServer server;
  std::string out;
  Engine e;
};

TEST_F(RecordUploadTest, RecordsReachTheCollectorOnceAndLeaveTheQueueOnlyWhenAcknowledged) {
  // Fifty more than one batch holds, so a single post cannot empty the queue.
  for (int i = 0; i < RecordUploader::kBatch + 50; ++i) Analytics::logEvent("ad_impression", {{"value", i}});
  // Copied before draining, because acknowledged records leave the queue and their ids and lines
  // are needed below.
  const std::vector<QueuedRecord> queued = RecordQueue::oldest(1000);
  drain();
  EXPECT_EQ(RecordQueue::size(), 0);
  const std::vector<std::string> got = collectedIds();
  ASSERT_EQ(got.size(), queued.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], queued[i].id) << "oldest first";
  EXPECT_GE(server.posts().size(), 2u) << "in batches of at most " << RecordUploader::kBatch;

  // The collector keeps its word across a resend: a batch sent again is acknowledged, not written.
  HttpRequest again;
  again.method = "POST";
  again.url = server.url("/collect");
  again.body = "{\"records\":[" + queued[0].line + "," + queued[1].line + "]}";
  HttpResponse r = Http::fetch(again);
  ASSERT_TRUE(r.ok());
  // Both ids are acknowledged although neither is written again. Otherwise a sender that lost the
  // first answer could never clear its queue.
  EXPECT_EQ(nlohmann::json::parse(r.body)["ack"].size(), 2u);
  EXPECT_EQ(collectedIds().size(), queued.size());
  EXPECT_EQ(server.duplicateCount(), 2);
  // So does a collector started again on the same file.
  DevServer restarted;
  // This instance has received nothing yet, so it can know the old ids only from the file.
  ASSERT_TRUE(restarted.collectPosts("/collect", out));
  ASSERT_TRUE(restarted.start(0));
  again.url = restarted.url("/collect");
  ASSERT_TRUE(Http::fetch(again).ok());
  EXPECT_EQ(collectedIds().size(), queued.size());
}

TEST_F(RecordUploadTest, WhileTheCollectorFailsOrTheRunIsOfflineRecordsWait) {
  Analytics::logEvent("ad_impression", {{"value", 1}});
  DevServerBehaviour fail;
  fail.mode = DevServerBehaviour::Mode::Fail;
  server.setBehaviour(fail);
  const int errors = Log::errorCount();
  drain(1.5);
  EXPECT_EQ(RecordQueue::size(), 1) << "a refused batch stays queued";
  EXPECT_EQ(Log::errorCount(), errors + 1) << "one line for the run of failures";
  EXPECT_TRUE(collectedIds().empty());

  // Normal answers are restored first, so that being offline is the only reason left for the
  // record to wait.
  server.setBehaviour(DevServerBehaviour{});
  Os::setOffline(true);
  // The refused attempts may already be among the posts, so the count is compared with this value
  // and not with zero.
  const std::size_t posts = server.posts().size();
  drain(1.0);
  EXPECT_EQ(RecordQueue::size(), 1);
  EXPECT_EQ(server.posts().size(), posts) << "offline nothing is sent";
  EXPECT_EQ(e.system<RecordUploader>().flush(1.0), 0);
  HttpRequest get;
  get.url = server.url("/collect");
  const int requests = server.requestCount();
  EXPECT_EQ(Http::fetch(get).outcome, HttpOutcome::NoConnection) << "every HTTP client is offline too";
  EXPECT_EQ(server.requestCount(), requests);

  Os::setOffline(false);
  EXPECT_EQ(e.system<RecordUploader>().flush(5.0), 1) << "the next online run sends it";
  EXPECT_EQ(RecordQueue::size(), 0);
  EXPECT_EQ(collectedIds().size(), 1u);
}

TEST_F(RecordUploadTest, ABatchTheCollectorCannotReadIsRefusedAndAnAnswerWithoutAcksKeepsTheRecords) {
  HttpRequest bad;
  bad.method = "POST";
  bad.url = server.url("/collect");
  // In turn: no JSON at all, an array where an object is expected, and a "records" that is not an
  // array.
  for (const char* body : {"not json", "[1,2]", "{\"records\":3}"}) {
    bad.body = body;
    EXPECT_EQ(Http::fetch(bad).status, 400) << body;
  }
  // The batch itself is well formed, so the answer is a success; its two records, one without an
  // id and one with a number for an id, are just left out of the ack list.
  bad.body = "{\"records\":[{\"no\":\"id\"},{\"id\":7}]}";
  HttpResponse r = Http::fetch(bad);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(nlohmann::json::parse(r.body)["ack"].empty()) << "a record without a string id is not held";
  EXPECT_TRUE(collectedIds().empty());

  // A collector that answers without an ack list takes nothing off the queue.
  DevServer plain;
  plain.acceptPosts("/collect");
  ASSERT_TRUE(plain.start(0));
  RecordUploader::setCollector(plain.url("/collect"));
  Analytics::logEvent("ad_impression", {{"value", 2}});
  // The post gets an answer, but flush counts acknowledged records, so the result is 0.
  EXPECT_EQ(e.system<RecordUploader>().flush(2.0), 0);
  EXPECT_EQ(RecordQueue::size(), 1);
}

}  // namespace

// A recording opener stands in for the system handler, so no browser starts. The cases cover an
// upper-case scheme, plain http, other schemes, a missing host, and a space or line break inside
// the link.
TEST(OsLinks, OnlyWebAndStoreLinksAreOpenedAndTheSystemHandlerIsCalled) {
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {{"https://play.google.com/store/apps/details?id=x&hl=en", true},
               {"HTTPS://example.com/privacy", true},
               {"market://details?id=com.flurry.icehop", true},
               {"http://example.com", false},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"https://", false},
               {"https://exa mple.com", false},
               {"https://example.com/\n--flag", false},
               {"", false}};
  std::vector<std::string> opened;
  Os::setLinkOpener([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  for (const Case& c : cases) {
    const int errors = Log::errorCount();
    EXPECT_EQ(Os::openLink(c.url), c.opens) << c.url;
    EXPECT_EQ(Log::errorCount() - errors, c.opens ? 0 : 1) << "one line for a refused link: " << c.url;
  }
  EXPECT_EQ(opened.size(), 3u) << "refused links never reach the system";
  // The opener holds a reference to the local list, so it must be taken out before the test
  // returns.
  Os::setLinkOpener(nullptr);
  EXPECT_FALSE(Os::openLink("https://example.com")) << "no handler: not opened";
}
