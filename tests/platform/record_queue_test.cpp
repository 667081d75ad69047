// The durable analytics queue in the preference database: records commit with the state that
// caused them, survive a killed process, keep a cap with the oldest dropped and counted, and
// carry the same id in the local log line.
#include "platform/record_queue.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/analytics.h"
#include "temp_prefs_fixture.h"

using namespace flurry;

namespace {

class RecordQueueTest : public test::TempPrefsFixture {
 protected:
  void TearDown() override {
    RecordQueue::setCap(RecordQueue::kDefaultCap);
    Analytics::setDataDir("");
    test::TempPrefsFixture::TearDown();
  }
  std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (const QueuedRecord& r : RecordQueue::oldest(1000)) out.push_back(r.id);
    return out;
  }
  std::vector<std::string> logLines() {
    std::ifstream in(dir / Analytics::kFileName);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
};

TEST_F(RecordQueueTest, RecordsStayUntilRemovedSurviveTheNextRunAndNeverDouble) {
  ASSERT_TRUE(PlayerPrefs::open(file));
  EXPECT_TRUE(RecordQueue::push("a", "{\"id\":\"a\"}"));
  EXPECT_TRUE(RecordQueue::push("b", "{\"id\":\"b\"}"));
  EXPECT_TRUE(RecordQueue::push("a", "{\"id\":\"a\",\"again\":1}")) << "a resent id is taken and kept once";
  EXPECT_FALSE(RecordQueue::push("", "{}"));
  reopen();
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(RecordQueue::oldest(1).at(0).line, "{\"id\":\"a\"}") << "the first copy stays";
  EXPECT_EQ(RecordQueue::remove({"a", "unknown"}), 1);
  reopen();
  EXPECT_EQ(ids(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(RecordQueue::size(), 1);
  // The queue's tables are the store's own: the next open does not take it for a stranger's.
  EXPECT_TRUE(PlayerPrefs::isOpen());
}

TEST_F(RecordQueueTest, PastTheCapTheOldestAreDroppedAndCounted) {
  ASSERT_TRUE(PlayerPrefs::open(file));
  RecordQueue::setCap(3);
  const int errors = Log::errorCount();
  for (const char* id : {"1", "2", "3", "4", "5"}) RecordQueue::push(id, "{}");
  EXPECT_EQ(ids(), (std::vector<std::string>{"3", "4", "5"}));
  EXPECT_EQ(RecordQueue::dropped(), 2);
  EXPECT_EQ(Log::errorCount(), errors + 2) << "one line per push that dropped";
  reopen();
  EXPECT_EQ(RecordQueue::dropped(), 2) << "the count is kept with the queue";
}

TEST_F(RecordQueueTest, ARecordCommitsWithTheStateThatCausedItOrNotAtAll) {
  ASSERT_TRUE(PlayerPrefs::open(file));
  ASSERT_TRUE(Analytics::setDataDir(dir.string()));
  // Killed between the writes and the commit: neither the coins nor the record are kept.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PlayerPrefs::close();
    if (!PlayerPrefs::open(file)) ::_exit(2);
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt("PlayerEarning", 1500);
    Analytics::logEvent("Normal_Mode_Level0_Complete");
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("PlayerEarning"));
  EXPECT_EQ(RecordQueue::size(), 0);
  EXPECT_TRUE(logLines().empty()) << "no local line for a record that was never queued";

  {
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt("PlayerEarning", 1500);
    Analytics::logEvent("Normal_Mode_Level0_Complete");
    EXPECT_TRUE(logLines().empty()) << "the line waits for the commit";
    EXPECT_TRUE(t.commit());
  }
  reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 1500);
  ASSERT_EQ(RecordQueue::size(), 1);
  const std::vector<std::string> lines = logLines();
  ASSERT_EQ(lines.size(), 1u);
  const QueuedRecord queued = RecordQueue::oldest(1).at(0);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["id"], queued.id) << "the local line carries the record's id";
  EXPECT_EQ(queued.line, lines[0]);

  {
    PlayerPrefs::Transaction t;
    PlayerPrefs::SetInt("PlayerEarning", 9);
    Analytics::logEvent("rolled_back");
  }  // no commit: rolled back, with one line
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 1500);
  EXPECT_EQ(RecordQueue::size(), 1);
  EXPECT_EQ(logLines().size(), 1u);
}

}  // namespace
