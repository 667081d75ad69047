/*
 * Runs one remote-config pass as a chain of callbacks: Start asks for the dependency check, an
 * Available answer sets the defaults and starts a fetch, and a fetch reported as successful copies
 * values into the ad service. Update has to keep polling, or the client's answers are not handed
 * over and the chain stands still. One table of keys and fields serves both the reading of the
 * flags and their JSON dump. The order inside readValues matters, because its later rules override
 * flags its first loop has just written.
 */
#include "ads/remote_config_script.h"

#include <ctime>

#include "ads/max_ad_manager.h"
#include "platform/json_line.h"
#include "platform/log.h"
#include "platform/os.h"

namespace flurry {

namespace {
// Whole seconds only: 1500 ms divides down to 1 and gives "1970-01-01 00:00:01 UTC". That text is
// 23 characters, so it fits the buffer with its terminator.
std::string utcText(std::int64_t unixMs) {
  const std::time_t t = std::time_t(unixMs / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char out[32];
  std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return out;
}
}  // namespace

const std::vector<std::pair<const char*, bool MaxAdManager::*>>& RemoteConfig_Script::boolKeys() {
  // Pointers to members let one loop read or write any flag through ads.*field, so a row added
  // here is both fetched and dumped.
  static const std::vector<std::pair<const char*, bool MaxAdManager::*>> keys = {
      {"disableAdmobAds", &MaxAdManager::disableAdmobAds},
      {"maxBigBannerPriorty", &MaxAdManager::maxBigBannerPriorty},
      {"maxAppOpenPriorty", &MaxAdManager::maxAppOpenPriorty},
      {"maxTopBannerPriorty", &MaxAdManager::maxTopBannerPriorty},
      {"disableAppOpenForground", &MaxAdManager::disableAppOpenForground},
      {"admobRewardedPriorty", &MaxAdManager::admobRewardedPriorty},
      {"mainMenuAdmobPriorty", &MaxAdManager::mainMenuAdmobPriorty},
      {"gamePlayMaxPriorty", &MaxAdManager::gamePlayMaxPriorty},
      {"GPmaxTopBannerPriorty1", &MaxAdManager::GPmaxTopBannerPriorty1},
      {"isrussianlangdisabled", &MaxAdManager::isrussianlangdisabled},
      {"disableAllAds36", &MaxAdManager::disableAllAds36},
      {"showInterOnRampComp", &MaxAdManager::showInterOnRampComp},
      {"showinteronplaybutton", &MaxAdManager::showinteronplaybutton},
      {"isHidecollapsbanner", &MaxAdManager::isHidecollapsbanner},
      {"showDirectInterAd", &MaxAdManager::showDirectInterAd},
      {"showCrossPromo", &MaxAdManager::showCrossPromo},
      {"showLobbyInterstitial", &MaxAdManager::showLobbyInterstitial},
      {"disableAllBanners", &MaxAdManager::disableAllBanners},
  };
  return keys;
}

std::string RemoteConfig_Script::adFlagsLine() {
  MaxAdManager* ads = MaxAdManager::Instance.get();
  if (!ads) return "";
  JsonLine flags;
  // Takes the fields as they stand now, so the dump shows the result of the run and language
  // overrides, not the raw remote values.
  for (const auto& [key, field] : boolKeys()) flags.boolean(key, ads->*field);
  flags.text("_gamePlayAdTimeString", ads->_gamePlayAdTimeString);
  // These two flags live on this component, not on the ad service, so they are left out when no
  // instance exists.
  if (RemoteConfig_Script* rc = Instance.get()) {
    flags.boolean("disableLandscapeCP", rc->disableLandscapeCP);
    flags.boolean("disableNativeCP", rc->disableNativeCP);
  }
  return JsonLine().raw("ad_flags", flags.str()).str();
}

void RemoteConfig_Script::Awake() { Instance = Ref<RemoteConfig_Script>(this); }

void RemoteConfig_Script::OnDestroy() {
  // Awake replaces Instance unconditionally, so an older component destroyed later must not clear
  // the newer one.
  if (Instance.get() == this) Instance = nullptr;
}

void RemoteConfig_Script::Start() {
  // Set before the request goes out, so a repeated Start does nothing even while the check is
  // pending or after it failed.
  if (checked_) return;
  checked_ = true;
  // The answer may come after the component is gone, so the callback tests its Ref before using
  // it.
  Ref<RemoteConfig_Script> self(this);
  RemoteConfig::checkAndFixDependencies([self](DependencyStatus s) {
    if (self) self->onDependencies(s);
  });
}

void RemoteConfig_Script::Update() { RemoteConfig::poll(); }

void RemoteConfig_Script::onDependencies(DependencyStatus status) {
  dependencyStatus = status;
  // Any other status ends the chain here: nothing is fetched and the flags keep the values they
  // have.
  if (status == DependencyStatus::Available) {
    InitializeFirebase();
    return;
  }
  Log::info(std::string("Could not resolve all Firebase dependencies: ") + dependencyStatusName(status));
}

void RemoteConfig_Script::InitializeFirebase() {
  RemoteConfig::setDefaults({});
  Log::info("RemoteConfig configured and ready!");
  // True before the fetch is even requested, so it says nothing about whether remote values have
  // arrived.
  isFirebaseInitialized = true;
  FetchDataAsync();
}

void RemoteConfig_Script::FetchDataAsync() {
  Log::info("Fetching data...");
  Ref<RemoteConfig_Script> self(this);
  RemoteConfig::fetch(0, [self](RemoteTaskStatus s) {
    if (self) self->FetchComplete(s);
  });
}

void RemoteConfig_Script::FetchComplete(RemoteTaskStatus status) {
  if (status == RemoteTaskStatus::Canceled) Log::info("Fetch canceled.");
  else if (status == RemoteTaskStatus::Faulted) Log::info("Fetch encountered an error.");
  else Log::info("Fetch completed successfully!");
  // The task status above only chooses a log line. What happens next depends on the client's own
  // record of the last fetch, so a canceled or faulted task does not return early.
  const RemoteConfigInfo info = RemoteConfig::info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success: {
      RemoteConfig::fetchAndActivate();
      Log::info("Remote data loaded and ready (last fetch time " + utcText(info.fetchTimeMs) + ").");
      // Without an ad service the whole reading is skipped, including this component's own two
      // flags.
      if (MaxAdManager* ads = MaxAdManager::Instance.get()) readValues(*ads);
      break;
    }
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
        Log::info("Fetch throttled until " + utcText(info.throttledEndTimeMs));
      else if (info.lastFetchFailureReason == FetchFailureReason::Error)
        Log::info("Fetch failed for unknown reason");
      break;
    case LastFetchStatus::Pending:
      Log::info("Latest Fetch call still pending.");
      break;
  }
}

// A value that is not a boolean skips its own key only: every later flag is still read and the
// language rule still runs (a single bad value used to leave the rest stale).
void RemoteConfig_Script::readValues(MaxAdManager& ads) {
  // This loop has to come first. A remote false for disableAllAds36 is turned back to true below
  // when ads are off for the run, and the language rule needs the fresh value of
  // isrussianlangdisabled.
  for (const auto& [key, field] : boolKeys()) {
    const RemoteValue v = RemoteConfig::getValue(key);
    if (std::optional<bool> b = v.boolValue()) ads.*field = *b;
    else Log::error(std::string("remote value of ") + key + " is not a boolean ('" + v.text + "'); it keeps " + (ads.*field ? "true" : "false"));
  }
  // --ads-off holds for the whole run, whatever the remote says.
  if (MaxAdManager::disableAllAdsThisRun) ads.disableAllAds36 = true;
  readInterval(ads);
  for (auto [key, field] : {std::pair{"disableLandscapeCP", &RemoteConfig_Script::disableLandscapeCP},
                            std::pair{"disableNativeCP", &RemoteConfig_Script::disableNativeCP}}) {
    const RemoteValue v = RemoteConfig::getValue(key);
    if (std::optional<bool> b = v.boolValue()) this->*field = *b;
    else Log::error(std::string("remote value of ") + key + " is not a boolean ('" + v.text + "'); it keeps its value");
  }
  const SystemLanguage lang = Os::systemLanguage();
  // Runs last so that it wins over the remote: on a Russian device admobRewardedPriorty sent as
  // true still ends up false.
  if (!ads.isrussianlangdisabled && (lang == SystemLanguage::Russian || lang == SystemLanguage::Chinese)) {
    ads.maxAppOpenPriorty = true;
    ads.maxTopBannerPriorty = true;
    ads.admobRewardedPriorty = false;
    ads.mainMenuAdmobPriorty = false;
    ads.gamePlayMaxPriorty = true;
    ads.GPmaxTopBannerPriorty1 = true;
  }
}

// Only a whole number of seconds from 10 up replaces the interval: a fraction, 0 or a negative
// would reach the timers as a countdown that never ends or fires every frame.
void RemoteConfig_Script::readInterval(MaxAdManager& ads) {
  const RemoteValue v = RemoteConfig::getValue("_gamePlayAdTimeString");
  // A key the remote does not define is no error, so the current interval stays without a log
  // line.
  if (!v.defined) return;
  int seconds = 0;
  if (MaxAdManager::parseAdInterval(v.text, seconds)) {
    // Stores the parsed number as text again, so the field holds plain digits whatever the
    // remote's spelling was.
    ads._gamePlayAdTimeString = std::to_string(seconds);
    return;
  }
  Log::error("remote _gamePlayAdTimeString '" + v.text + "' is not a whole number of seconds from 10 up; it keeps " +
             ads._gamePlayAdTimeString);
}

}  // namespace flurry
