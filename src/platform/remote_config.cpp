// The remote-configuration client over HTTP. State is the process's own (one client, as the
// design's client is); every call and every answer is on the main thread, the requests run on
// HttpCall workers.
#include "platform/remote_config.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace flurry {

using nlohmann::json;

const char* dependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the four named cases.
  return "UnavailableOther";
}

// Compares a lower-cased copy with two fixed word lists: "Yes" becomes "yes" and gives true, empty
// text gives false, and "2" is in neither list and gives nullopt. The lambda takes unsigned char
// because tolower is undefined for negative values.
std::optional<bool> RemoteValue::boolValue() const {
  std::string t = text;
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* yes : {"true", "1", "t", "yes", "y", "on"})
    if (t == yes) return true;
  for (const char* no : {"false", "0", "f", "no", "n", "off", ""})
    if (t == no) return false;
  return std::nullopt;
}

namespace {

// Preference key of the activated values, stored as the same {"parameters":{...}} document that
// readDocument() reads.
constexpr const char* kActiveKey = "remoteConfigActive";
// Seconds to hold off when a throttled answer names no retry time.
constexpr double kThrottleWhenUnsaid = 60.0;

using Values = std::map<std::string, std::string>;

struct Fetched {
  Values values;
  std::int64_t fetchTimeMs = 0;
};

struct PendingFetch {
  HttpCall call;
  std::function<void(RemoteTaskStatus)> done;
};

// A successful request fills fetched and lastGood together. activate() copies fetched into active
// and empties it, while lastGood stays, so a later fetch() within the cache time can refill
// fetched without a request.
struct Client {
  RemoteConfigSettings settings;
  std::string urlOverride;
  bool overrideSet = false;
  Values defaults;
  std::optional<Fetched> fetched;   // the last successful fetch, not yet active
  std::optional<Fetched> lastGood;  // the last success, active or not (the cache)
  std::optional<Values> active;     // read from the store on first use
  RemoteConfigInfo info;
  std::deque<std::function<void()>> answers;  // delivered by poll()
  std::deque<std::unique_ptr<PendingFetch>> requests;
};

Client& client() {
  static Client c;
  return c;
}

// Wall-clock milliseconds. Fetch times and the throttle end are both kept on this clock, so
// fetch() can compare them with one reading of it.
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Strings are returned without the quotes dump() would add; numbers, arrays and objects become
// their JSON text, so 1.5 gives "1.5".
std::string textOf(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  return v.dump();
}

// Reads {"parameters":{...}}; false with the reason when it is not that.
bool readDocument(const std::string& body, Values& out, std::string& why) {
  json doc = json::parse(body, nullptr, false);
  if (doc.is_discarded()) {
    why = "it is not JSON";
    return false;
  }
  if (!doc.is_object() || !doc.contains("parameters") || !doc["parameters"].is_object()) {
    why = "it has no \"parameters\" object";
    return false;
  }
  // Cleared only once the document has passed the checks, so a refused one leaves out as it was.
  // Null parameters are skipped, which lets getValue() fall back to the default for that key.
  out.clear();
  for (const auto& [key, value] : doc["parameters"].items())
    if (!value.is_null()) out[key] = textOf(value);
  return true;
}

Values& activeValues() {
  Client& c = client();
  if (c.active) return *c.active;
  // Made before the store is read, so an empty or unreadable store is looked at once and not on
  // each getValue().
  c.active.emplace();
  const std::string stored = PlayerPrefs::GetString(kActiveKey, "");
  if (stored.empty()) return *c.active;
  std::string why;
  if (!readDocument(stored, *c.active, why)) {
    Log::error(std::string("the stored remote configuration is dropped: ") + why);
    c.active->clear();
  }
  return *c.active;
}

DependencyStatus checkSettings(const RemoteConfigSettings& s) {
  if (s.url.empty()) return DependencyStatus::UnavailableMissing;
  if (s.url.rfind("http://", 0) != 0 && s.url.rfind("https://", 0) != 0) return DependencyStatus::UnavailableInvalid;
  return DependencyStatus::Available;
}

// Ends a fetch that never became a request. The answer is queued rather than called here, so the
// caller hears of it from poll(), after fetch() has returned.
void fail(FetchFailureReason reason, const std::function<void(RemoteTaskStatus)>& done) {
  Client& c = client();
  c.info.lastFetchStatus = LastFetchStatus::Failure;
  c.info.lastFetchFailureReason = reason;
  if (done) c.answers.push_back([done] { done(RemoteTaskStatus::Faulted); });
}

// A finished request, on the main thread.
void settle(PendingFetch& p) {
  Client& c = client();
  const HttpResponse& r = *p.call.response();
  const std::string where = "the remote configuration fetch";
  if (r.outcome == HttpOutcome::Cancelled) {
    if (p.done) p.done(RemoteTaskStatus::Canceled);
    return;
  }
  if (r.outcome == HttpOutcome::Throttled) {
    const double wait = r.retryAfterSeconds.value_or(kThrottleWhenUnsaid);
    // The cap of seven days (604800 s) bounds both the hold-off and the conversion to an integer.
    // With no retry time given, the end is 60000 ms from now.
    c.info.throttledEndTimeMs = nowMs() + std::int64_t(std::min(wait, 7.0 * 24 * 3600) * 1000.0);
    c.info.lastFetchStatus = LastFetchStatus::Failure;
    c.info.lastFetchFailureReason = FetchFailureReason::Throttled;
    if (p.done) p.done(RemoteTaskStatus::Faulted);
    return;
  }
  std::string why;
  Values values;
  // The checks run from transport to status to body, and an empty why means success.
  // readDocument() runs inside the last condition, so values is filled only when the first two
  // checks have passed.
  if (r.outcome != HttpOutcome::Status) {
    why = std::string(httpOutcomeName(r.outcome)) + (r.error.empty() ? "" : " (" + r.error + ")");
  } else if (!r.ok()) {
    why = "the server answered " + std::to_string(r.status);
  } else if (!readDocument(r.body, values, why)) {
    why = "the answer is refused: " + why;
  }
  // Returns before fetched and lastGood are touched, so a failure keeps the values of an earlier
  // success.
  if (!why.empty()) {
    Log::error(where + " failed: " + why);
    c.info.lastFetchStatus = LastFetchStatus::Failure;
    c.info.lastFetchFailureReason = FetchFailureReason::Error;
    if (p.done) p.done(RemoteTaskStatus::Faulted);
    return;
  }
  Fetched f{std::move(values), nowMs()};
  c.fetched = f;
  c.lastGood = f;
  c.info.lastFetchStatus = LastFetchStatus::Success;
  c.info.fetchTimeMs = f.fetchTimeMs;
  // Called after the state is stored, so the callback can call activate() at once, as the one from
  // fetchAndActivate() does.
  if (p.done) p.done(RemoteTaskStatus::Completed);
}

}  // namespace

// Starts from default settings and overwrites only the fields that pass their check, so a bad
// timeout does not cost a good address. The result replaces the previous settings as a whole; an
// unreadable file does so without a log line.
void RemoteConfig::loadSettings(const std::string& path) {
  Client& c = client();
  RemoteConfigSettings s;
  std::string body, why;
  if (!Files::readRegular(path, 64 * 1024, body, why)) {
    c.settings = s;  // no file: no address
    return;
  }
  json doc = json::parse(body, nullptr, false);
  if (!doc.is_object()) {
    Log::error(path + " is not a JSON object; the remote configuration has no address");
  } else {
    if (doc.contains("url")) {
      if (doc["url"].is_string()) s.url = doc["url"].get<std::string>();
      else Log::error(path + ": \"url\" is not text; no address");
    }
    if (doc.contains("timeout_seconds")) {
      const json& t = doc["timeout_seconds"];
      // 0 and 120.5 are both refused and keep the default; 120 itself is accepted.
      if (t.is_number() && t.get<double>() > 0 && t.get<double>() <= 120) s.timeoutSeconds = t.get<double>();
      else Log::error(path + ": \"timeout_seconds\" is not a number of seconds from 0 to 120; 10 is used");
    }
  }
  c.settings = s;
}

// Kept apart from settings, so a later loadSettings() or setSettings() does not undo it. Empty
// text turns the override off.
void RemoteConfig::setUrlOverride(const std::string& url) {
  client().urlOverride = url;
  client().overrideSet = !url.empty();
}

RemoteConfigSettings RemoteConfig::settings() {
  RemoteConfigSettings s = client().settings;
  if (client().overrideSet) s.url = client().urlOverride;
  return s;
}

void RemoteConfig::setSettings(const RemoteConfigSettings& s) { client().settings = s; }

// The status is worked out now but delivered by the next poll(), so settings changed in between do
// not alter the answer.
void RemoteConfig::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
  const DependencyStatus status = checkSettings(settings());
  if (done) client().answers.push_back([done, status] { done(status); });
}

// Replaces the whole map: defaults from an earlier call that are not in this one are gone.
void RemoteConfig::setDefaults(const std::map<std::string, std::string>& defaults) { client().defaults = defaults; }

void RemoteConfig::fetch(double cacheExpirySeconds, std::function<void(RemoteTaskStatus)> done) {
  Client& c = client();
  const RemoteConfigSettings set = settings();
  if (checkSettings(set) != DependencyStatus::Available) {
    fail(FetchFailureReason::Error, done);
    return;
  }
  const std::int64_t now = nowMs();
  // Tested before the throttle, so a recent success is still served while the server has asked for
  // a pause. With an expiry of 3600 and a fetch 10 minutes old, 600000 is below 3600000 and no
  // request is made; an expiry of 0 skips the cache.
  if (c.lastGood && cacheExpirySeconds > 0 && now - c.lastGood->fetchTimeMs < std::int64_t(cacheExpirySeconds * 1000.0)) {
    c.fetched = c.lastGood;
    c.info.lastFetchStatus = LastFetchStatus::Success;
    if (done) c.answers.push_back([done] { done(RemoteTaskStatus::Completed); });
    return;
  }
  if (c.info.throttledEndTimeMs > now) {
    fail(FetchFailureReason::Throttled, done);
    return;
  }
  HttpRequest r;
  r.url = set.url;
  r.timeoutSeconds = set.timeoutSeconds;
  r.maxBytes = set.maxBytes;
  auto p = std::make_unique<PendingFetch>();
  p->call = HttpCall(r);
  p->done = std::move(done);
  // Calls are not merged: each one that gets this far adds its own request with its own callback,
  // and the status stays Pending until poll() settles one.
  c.requests.push_back(std::move(p));
  c.info.lastFetchStatus = LastFetchStatus::Pending;
}

void RemoteConfig::fetchAndActivate(std::function<void(RemoteTaskStatus, bool)> done) {
  fetch(settings().defaultCacheExpirySeconds, [done](RemoteTaskStatus s) {
    // activate() runs only after a completed fetch, so on failure the active values stay and done
    // gets false.
    const bool activated = s == RemoteTaskStatus::Completed && activate();
    if (done) done(s, activated);
  });
}

// Replaces the active set as a whole, so keys missing from the fetch no longer have an active
// value. Because fetched is emptied, a second call returns false until another fetch succeeds.
bool RemoteConfig::activate() {
  Client& c = client();
  if (!c.fetched) return false;
  json params = json::object();
  for (const auto& [k, v] : c.fetched->values) params[k] = v;
  PlayerPrefs::SetString(kActiveKey, json{{"parameters", params}}.dump());
  c.active = c.fetched->values;
  c.fetched.reset();
  return true;
}

RemoteConfigInfo RemoteConfig::info() { return client().info; }

// An active value hides the default for its key, even when it is empty text. Values fetched but
// not yet activated are not consulted.
RemoteValue RemoteConfig::getValue(const std::string& key) {
  const Values& a = activeValues();
  if (auto it = a.find(key); it != a.end()) return {it->second, true};
  if (auto it = client().defaults.find(key); it != client().defaults.end()) return {it->second, true};
  return {};
}

void RemoteConfig::poll() {
  Client& c = client();
  for (auto it = c.requests.begin(); it != c.requests.end();) {
    if (!(*it)->call.done()) {
      ++it;
      continue;
    }
    std::unique_ptr<PendingFetch> p = std::move(*it);
    it = c.requests.erase(it);
    settle(*p);
  }
  // Swapped out before running, so an answer that a callback queues waits for the next poll() and
  // does not change the list being walked. Answers queued by the request callbacks above are still
  // delivered in this call.
  std::deque<std::function<void()>> ready;
  ready.swap(c.answers);
  for (auto& a : ready) a();
}

// Counts requests only; answers still waiting for poll() do not make the client busy.
bool RemoteConfig::busy() { return !client().requests.empty(); }

// Drops requests and queued answers without calling their callbacks. The stored preference is left
// alone, and as active is unset again, the next getValue() reads it back.
void RemoteConfig::reset() {
  Client& c = client();
  c.requests.clear();
  c.answers.clear();
  c = Client{};
}

}  // namespace flurry
