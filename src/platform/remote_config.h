#pragma once
// The remote-configuration client, shaped like the Firebase Remote Config client the game's
// design calls: a dependency check, fetch with a cache expiry, fetch-and-activate, the last-fetch
// information, and reads of the active values by key. Backed by plain HTTP (remote_config.cpp on
// platform/http.h): the server answers GET on its address with the document
//     {"parameters":{"key":value,...}}
// where a value is a JSON boolean, number or string (read as its text: true → "true").
//
// Rules:
// - Settings: the server address and a time limit, from remote.json in the data folder
//   ({"url":"http://...","timeout_seconds":10}), the address overridden for a run by
//   --remote-config. With no address the dependency check answers UnavailableMissing and the
//   game runs on its starting values; an address that is not http(s) answers UnavailableInvalid.
// - Every answer (the check, a fetch, a fetch-and-activate) is delivered by poll() on the main
//   thread, never inside the call that asked; the request itself runs on a worker, so a server
//   that never answers costs the frame nothing and the fetch ends at the time limit.
// - Three sets of values, as the design's client has them: the defaults (empty here), the last
//   fetched document, and the active one that reads return. Activating makes the fetched set
//   active and stores it in the preference store ("remoteConfigActive"), so a launch reads what an
//   earlier launch activated. A stored document that does not read is dropped with one line.
// - A fetch fails (reason Error, one log line) on no answer, a status other than 2xx, a body past
//   the size limit (1 MiB) and a document that is not {"parameters":{...}}; it is throttled on a
//   429 until now + Retry-After (60 s when none is given), and fetches before then fail as
//   Throttled without asking the server.
// - A fetch whose last success is younger than its cache expiry uses that success, unasked.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace flurry {

/// Whether the client can work, as its dependency check answers.
enum class DependencyStatus {
  Available,           ///< settings are valid
  UnavailableMissing,  ///< no server address is set
  UnavailableInvalid,  ///< the address is not an http:// or https:// one
  UnavailableOther,    ///< not checked yet
};
/// The status's name as log lines give it ("Available", "UnavailableMissing", ...).
const char* dependencyStatusName(DependencyStatus s);

/// How a fetch task ended.
enum class RemoteTaskStatus { Completed, Faulted, Canceled };
/// The status of the last fetch.
enum class LastFetchStatus { Success, Failure, Pending };
/// Why the last fetch failed.
enum class FetchFailureReason { Invalid, Throttled, Error };

/// What the client knows about its last fetch.
struct RemoteConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;     ///< Failure/Invalid until a fetch ends
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;  ///< when Failure
  std::int64_t fetchTimeMs = 0;         ///< Unix ms of the last successful fetch; 0: none
  std::int64_t throttledEndTimeMs = 0;  ///< Unix ms until which fetches are throttled; 0: not
};

/// One value as read by key.
struct RemoteValue {
  std::string text;      ///< the value as text ("" when the key is defined nowhere)
  bool defined = false;  ///< the active set or the defaults define the key
  /// The value as a boolean: "true"/"1"/"t"/"yes"/"y"/"on" and "false"/"0"/"f"/"no"/"n"/"off"/""
  /// (any case). Empty when the text is none of them.
  std::optional<bool> boolValue() const;
};

/// The client's settings.
struct RemoteConfigSettings {
  std::string url;                       ///< the document's address; "" means none
  double timeoutSeconds = 10.0;          ///< a fetch ends after this much time at the latest
  std::size_t maxBytes = 1u << 20;       ///< a longer document is refused
  double defaultCacheExpirySeconds = 12 * 3600;  ///< the cache expiry of fetch-and-activate
};

namespace RemoteConfig {
/// The settings file's name inside the data folder.
inline constexpr const char* kFileName = "remote.json";
/// Reads the settings from the file at `path` (missing: the defaults, no address). A value of the
/// wrong kind keeps its default with one log line.
void loadSettings(const std::string& path);
/// Sets the address for this run (--remote-config), over the file's.
void setUrlOverride(const std::string& url);
/// The settings in force.
RemoteConfigSettings settings();
/// Replaces the settings (tests).
void setSettings(const RemoteConfigSettings& s);

/// Checks the settings; `done` gets the answer from poll().
void checkAndFixDependencies(std::function<void(DependencyStatus)> done);
/// The defaults reads fall back to (the game registers an empty table).
void setDefaults(const std::map<std::string, std::string>& defaults);
/// Fetches the document unless the last success is younger than `cacheExpirySeconds`; `done`
/// gets the task's end from poll(). The last-fetch information is Pending meanwhile.
void fetch(double cacheExpirySeconds, std::function<void(RemoteTaskStatus)> done);
/// Fetches with the default cache expiry, then activates what was fetched; `done` (optional)
/// gets the task's end and whether anything new became active.
void fetchAndActivate(std::function<void(RemoteTaskStatus, bool activated)> done = {});
/// Makes the fetched document active and stores it; false when nothing new was fetched.
bool activate();
/// The last-fetch information.
RemoteConfigInfo info();
/// The active value of `key`, else its default, else the empty, undefined value.
RemoteValue getValue(const std::string& key);

/// Delivers the answers that are ready (main thread; the frame calls it once a frame).
void poll();
/// True while a request is out.
bool busy();
/// Drops every request (their answers never come) and forgets the fetched and active sets in
/// memory (stored ones stay stored), the information and the settings. Tests and the app's end.
void reset();
}  // namespace RemoteConfig

}  // namespace flurry
