// The HTTP client against the development server, both real, on 127.0.0.1.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/dev_server.h"
#include "platform/http.h"
#include "platform/os.h"

using namespace flurry;
using Mode = DevServerBehaviour::Mode;

namespace {

// Gives each test its own running server with one JSON page and one path that accepts posts. Port
// 0 leaves the choice of port to the system, so tests build addresses with server.url() instead of
// assuming a number.
class HttpFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    server.serveText("/config", R"({"parameters":{"a":true}})");
    server.acceptPosts("/events");
    ASSERT_TRUE(server.start(0));
  }
  // Fetches a path from the fixture's server and blocks until the outcome is known. The defaults
  // allow five seconds and a body of 1 MiB; tests of those limits pass their own.
  HttpResponse get(const std::string& path, double timeout = 5.0, std::size_t maxBytes = 1u << 20) {
    HttpRequest r;
    r.url = server.url(path);
    r.timeoutSeconds = timeout;
    r.maxBytes = maxBytes;
    return Http::fetch(r);
  }
  DevServer server;
};

// Uses the steady clock, so a change of the system time during a test cannot distort the measured
// span.
double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

// Each way a request ends, as the server was told to answer.
TEST_F(HttpFixture, EveryAnswerOfTheServerEndsAsItsOwnOutcome) {
  struct Case {
    const char* name;
    DevServerBehaviour behaviour;
    const char* path;
    HttpOutcome outcome;
    int status;
  };
  // The behaviour's values are mode, delay in seconds, failure status and retry-after seconds. A
  // throttled answer has its own outcome but keeps status 429, while a timeout has no status to
  // report and leaves 0.
  const Case cases[] = {
      {"normal", {}, "/config", HttpOutcome::Status, 200},
      {"unknown path", {}, "/nothing", HttpOutcome::Status, 404},
      {"fail", {Mode::Fail, 0, 503}, "/config", HttpOutcome::Status, 503},
      {"throttle", {Mode::Throttle, 0, 500, 30}, "/config", HttpOutcome::Throttled, 429},
      {"slow past the limit", {Mode::Slow, 2.0}, "/config", HttpOutcome::TimedOut, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.setBehaviour(c.behaviour);
    // The 0.4 second limit is well below the slow mode's 2 second delay, so that case must time
    // out, and the others have ample time on the local machine.
    const HttpResponse r = get(c.path, 0.4);
    EXPECT_EQ(r.outcome, c.outcome) << httpOutcomeName(r.outcome) << " " << r.error;
    EXPECT_EQ(r.status, c.status);
  }
  // The last case left the server slow, so normal answers are restored before the body is checked.
  server.setBehaviour({});
  const HttpResponse ok = get("/config");
  EXPECT_TRUE(ok.ok());
  EXPECT_EQ(ok.body, R"({"parameters":{"a":true}})");
  server.setBehaviour({Mode::Throttle, 0, 500, 30});
  const HttpResponse throttled = get("/config");
  ASSERT_TRUE(throttled.retryAfterSeconds.has_value());
  EXPECT_EQ(*throttled.retryAfterSeconds, 30.0);
}

// The 3 MiB page is asked for twice. With a 1 MiB limit the body must come back empty, not cut to
// the first megabyte; with a 4 MiB limit all of it arrives.
TEST_F(HttpFixture, ABodyPastTheLimitIsRefusedWhole) {
  server.serveText("/huge", std::string(3u << 20, 'x'));
  const HttpResponse r = get("/huge", 5.0, 1u << 20);
  EXPECT_EQ(r.outcome, HttpOutcome::TooLarge);
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(get("/huge", 5.0, 4u << 20).body.size(), 3u << 20);
}

TEST_F(HttpFixture, AServerThatIsGoneOrAnAddressOfAnotherKindIsNoAnswer) {
  // Starting and stopping a second server yields a well-formed local address that was just in use
  // and has no server behind it any more, so the failure is one of connecting and not of the URL.
  DevServer gone;
  ASSERT_TRUE(gone.start(0));
  const std::string url = gone.url("/config");
  gone.stop();
  HttpRequest r;
  r.url = url;
  EXPECT_EQ(Http::fetch(r).outcome, HttpOutcome::NoConnection);
  // The last entry has a host and port but no scheme, which is refused like a foreign scheme or an
  // empty address.
  for (const char* bad : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "127.0.0.1:80/config"}) {
    r.url = bad;
    EXPECT_EQ(Http::fetch(r).outcome, HttpOutcome::BadRequest) << bad;
  }
  // The address is good again here, so only the unsupported method can cause the refusal.
  r.url = server.url("/config");
  r.method = "DELETE";
  EXPECT_EQ(Http::fetch(r).outcome, HttpOutcome::BadRequest);
}

TEST_F(HttpFixture, APostIsReceivedAsSent) {
  HttpRequest r;
  r.method = "POST";
  r.url = server.url("/events");
  r.body = R"({"event":"x"})";
  EXPECT_TRUE(Http::fetch(r).ok());
  // This path was never passed to acceptPosts, so it answers 404 and its body must not be
  // recorded. That is why exactly one post is expected below.
  r.url = server.url("/elsewhere");
  EXPECT_EQ(Http::fetch(r).status, 404);
  const auto posts = server.posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].path, "/events");
  EXPECT_EQ(posts[0].body, R"({"event":"x"})");
}

// The frame never waits: a call to a server that never answers is polled, then dropped, and
// dropping it takes a moment, not the time limit.
TEST_F(HttpFixture, ACallToAServerThatNeverAnswersNeverHoldsTheCaller) {
  server.setBehaviour({Mode::Hang});
  HttpRequest r;
  r.url = server.url("/config");
  // The limit of 30 seconds is far above the 5 second checks below, so a call that merely waited
  // for its timeout would fail them.
  r.timeoutSeconds = 30;
  auto t0 = std::chrono::steady_clock::now();
  {
    // The block ends the call's life while the request is still open. The time check after it
    // therefore covers the destructor as well as the 200 ms sleep.
    HttpCall call(r);
    EXPECT_TRUE(call.started());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(call.done());
    EXPECT_EQ(call.response(), nullptr);
  }
  EXPECT_LT(secondsSince(t0), 5.0);

  HttpCall cancelled(r);
  // The test polls after cancelling instead of expecting done() at once. response() is null until
  // the call is done, so it may be dereferenced only after the loop.
  cancelled.cancel();
  while (!cancelled.done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(cancelled.response()->outcome, HttpOutcome::Cancelled);

  server.setBehaviour({});
  HttpCall ok(r);
  while (!ok.done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(ok.response()->ok());
  t0 = std::chrono::steady_clock::now();
  // Stopping is timed as well, because earlier requests were left hanging on this server and must
  // not delay its shutdown.
  server.stop();  // no request is left held
  EXPECT_LT(secondsSince(t0), 5.0);
}

TEST_F(HttpFixture, AServedFileIsReadAgainAtEachRequest) {
  char pattern[] = "/tmp/flurry-http-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string file = std::string(pattern) + "/cfg.json";
  server.serveFile("/cfg", file);
  // The path is registered before the file exists, so a missing file gives 404 and not a failed
  // registration.
  EXPECT_EQ(get("/cfg").status, 404);
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the next request reads it.
  std::ofstream(file) << "one";
  EXPECT_EQ(get("/cfg").body, "one");
  std::ofstream(file) << "two";
  EXPECT_EQ(get("/cfg").body, "two");
  std::filesystem::remove_all(pattern);
}

// A date is turned into the seconds left until then, and one already past gives 0 instead of a
// negative wait. 1e9 seconds is about 31.7 years, so the check against the year 2100 holds until
// about 2068. Negative and fractional seconds are refused.
TEST(Http, RetryAfterIsSecondsOrADate) {
  EXPECT_EQ(Http::parseRetryAfter("120"), 120.0);
  EXPECT_EQ(Http::parseRetryAfter("Wed, 21 Oct 2015 07:28:00 GMT"), 0.0);
  const auto later = Http::parseRetryAfter("Fri, 01 Jan 2100 00:00:00 GMT");
  ASSERT_TRUE(later.has_value());
  EXPECT_GT(*later, 1e9);
  for (const char* bad : {"", "soon", "-5", "1.5"}) EXPECT_FALSE(Http::parseRetryAfter(bad).has_value()) << bad;
}

// Each text is parsed into a fresh behaviour. Refused texts must leave the defaults: normal mode,
// no delay, status 500 and 60 seconds. A mode sets only its own number, so "throttle:5" changes
// the retry time and keeps 500. "fail" and "throttle" work without a number, but "slow" needs one.
TEST(DevServer, BehaviourTexts) {
  struct Case {
    const char* text;
    bool ok;
    Mode mode;
    double delay;
    int status;
    int retry;
  };
  const Case cases[] = {
      {"normal", true, Mode::Normal, 0, 500, 60},  {"slow:2.5", true, Mode::Slow, 2.5, 500, 60},
      {"fail", true, Mode::Fail, 0, 500, 60},      {"fail:503", true, Mode::Fail, 0, 503, 60},
      {"throttle", true, Mode::Throttle, 0, 500, 60}, {"throttle:5", true, Mode::Throttle, 0, 500, 5},
      {"hang", true, Mode::Hang, 0, 500, 60},      {"slow", false, Mode::Normal, 0, 500, 60},
      {"slow:-1", false, Mode::Normal, 0, 500, 60}, {"fail:42", false, Mode::Normal, 0, 500, 60},
      {"throttle:1.5", false, Mode::Normal, 0, 500, 60}, {"quick", false, Mode::Normal, 0, 500, 60},
  };
  for (const Case& c : cases) {
    DevServerBehaviour b;
    EXPECT_EQ(parseDevServerBehaviour(c.text, b), c.ok) << c.text;
    EXPECT_EQ(b.mode, c.mode) << c.text;
    EXPECT_EQ(b.delaySeconds, c.delay) << c.text;
    EXPECT_EQ(b.failStatus, c.status) << c.text;
    EXPECT_EQ(b.retryAfterSeconds, c.retry) << c.text;
  }
}

TEST(Os, TheLanguageOfALocaleName) {
  // For Chinese, a region or script picks the simplified or traditional form, and a bare "zh"
  // stays general. A real language without its own entry, such as German, is Other; a name that
  // holds no language is Unknown.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"ru_RU.UTF-8", SystemLanguage::Russian},     {"ru", SystemLanguage::Russian},
      {"en_GB.UTF-8@euro", SystemLanguage::English}, {"zh", SystemLanguage::Chinese},
      {"zh.UTF-8", SystemLanguage::Chinese},        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified}, {"zh_TW", SystemLanguage::ChineseTraditional},
      {"zh_Hant_HK", SystemLanguage::ChineseTraditional}, {"de_DE", SystemLanguage::Other},
      {"C", SystemLanguage::Unknown},               {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},                {"1234", SystemLanguage::Unknown},
  };
  for (const auto& [name, lang] : cases) EXPECT_EQ(Os::languageOf(name), lang) << name;
}

TEST(Os, TheOverrideWinsOverTheEnvironmentAndLcAllOverLang) {
  const char* savedAll = getenv("LC_ALL");
  const char* savedLang = getenv("LANG");
  // The values are copied because setenv may invalidate the pointers getenv returned. Afterwards
  // the pointers serve only to tell a variable that was set from one that was not.
  const std::string all = savedAll ? savedAll : "", lang = savedLang ? savedLang : "";
  setenv("LANG", "ru_RU.UTF-8", 1);
  unsetenv("LC_ALL");
  EXPECT_EQ(Os::systemLanguage(), SystemLanguage::Russian);
  setenv("LC_ALL", "", 1);  // set but empty: passed over
  EXPECT_EQ(Os::systemLanguage(), SystemLanguage::Russian);
  setenv("LC_ALL", "zh", 1);
  EXPECT_EQ(Os::systemLanguage(), SystemLanguage::Chinese);
  Os::setLanguageOverride("en_US");
  EXPECT_EQ(Os::systemLanguage(), SystemLanguage::English);
  EXPECT_EQ(Os::systemLocale(), "en_US");
  // An empty override removes it, so the language comes from LC_ALL again.
  Os::setLanguageOverride("");
  EXPECT_EQ(Os::systemLanguage(), SystemLanguage::Chinese);
  // The environment belongs to the whole process, so it is put back for later tests. A variable
  // that was absent is unset, not left empty.
  if (savedAll) setenv("LC_ALL", all.c_str(), 1); else unsetenv("LC_ALL");
  if (savedLang) setenv("LANG", lang.c_str(), 1); else unsetenv("LANG");
}
