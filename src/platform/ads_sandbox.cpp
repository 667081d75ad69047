/*
 * Simulates two ad networks inside the game, from the settings file to the overlay on screen. A
 * request such as loadAd or showAd changes state and returns; its answer is a closure put in
 * queue_ by post. beforeUpdate moves everything on: it ends initialisation, answers due loads,
 * advances the ad on screen and the banner views, and then runs the queued closures. A full-screen
 * ad goes from loadAd through showAd to finishShow. The AdMob sandbox takes its settings from the
 * MAX one, while each keeps its own units, views, handlers and random draws.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/ads.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/os.h"
#include "platform/random.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/time.h"

namespace flurry {

namespace {

using nlohmann::json;

std::string gSettingsPath;
bool gHeadless = false;
// Read at every draw, so a change applies to the next load that comes due, on both networks.
std::optional<float> gFillOverride;

// defaultSettings walks this list to make the unit ids, so a new format must be added here as well
// as to the enum, and the revenue table below needs its entry at the same index.
constexpr AdFormat kAllFormats[] = {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::MRec,
                                    AdFormat::AppOpen};
// Test revenue per impression, USD: in the range a real network pays, so revenue reports look
// like the real thing.
constexpr double kTestRevenue[kAdFormatCount] = {0.004, 0.012, 0.0003, 0.0006, 0.003};
// Higher than kStripOrder, so a full-screen ad also covers the banner and MREC strips.
constexpr int kOverlayOrder = 29000;  // over every panel, under the toast
constexpr int kStripOrder = 28000;
constexpr float kBannerHeight = 170;  // canvas units: a 50 dp banner on a 1080-wide phone
constexpr float kMrecWidth = 900, kMrecHeight = 750;

// Test identifiers for a fresh settings file. They come from the system's entropy, not the game's
// seeded stream: they never change what happens, and drawing them must not shift the run.
std::string randomText(std::size_t n, const char* alphabet) {
  static std::random_device rd;
  // The distribution includes both of its ends, hence the length minus one: for 16 characters it
  // picks an index from 0 to 15.
  std::uniform_int_distribution<std::size_t> pick(0, std::char_traits<char>::length(alphabet) - 1);
  std::mt19937_64 gen((std::uint64_t(rd()) << 32) ^ rd());
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += alphabet[pick(gen)];
  return s;
}
std::string testSdkKey() { return randomText(86, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_"); }
std::string testMaxUnit() { return randomText(16, "0123456789abcdef"); }
std::string testAdmobUnit() { return "ca-app-pub-" + randomText(16, "0123456789") + "/" + randomText(10, "0123456789"); }

// Widening a float to double shows its error: 0.9f would be written as 0.8999999761581421.
// Rounding to thousandths puts 0.9 in the file; anything under 0.0005 becomes 0.
double rounded(float v) { return std::round(double(v) * 1000.0) / 1000.0; }

// Makes new ids on every call, so the results of two calls do not match. loadSettings calls it
// once and lays the file's values over the result.
AdSettings defaultSettings() {
  AdSettings s;
  s.sdkKey = testSdkKey();
  for (AdFormat f : kAllFormats) {
    s.maxUnits[adFormatKey(f)] = testMaxUnit();
    s.admobUnits[adFormatKey(f)] = testAdmobUnit();
  }
  // This unit has no AdFormat of its own, so the loop above cannot make it. knownUnit looks it up
  // under this same key.
  s.admobUnits["collapsibleBanner"] = testAdmobUnit();
  s.solarId = testMaxUnit();
  // Placeholders of the right form; a release sets the real pages here.
  s.rateUsUrl = "https://play.google.com/store/apps/details?id=com.flurry.snowrace&hl=en&gl=US";
  s.privacyUrl = "https://flurry-game.example/privacy";
  return s;
}

json timingsJson(const AdNetworkTimings& t) {
  return json{{"fillRate", rounded(t.fillRate)},
              {"loadSeconds", rounded(t.loadSeconds)},
              {"initSeconds", rounded(t.initSeconds)},
              {"interstitialSeconds", rounded(t.interstitialSeconds)},
              {"rewardedSeconds", rounded(t.rewardedSeconds)},
              {"bannerRetrySeconds", rounded(t.bannerRetrySeconds)}};
}

// The keys written here must be the ones loadSettings reads. A key renamed on one side alone would
// be ignored on reading, and its field would fall back to the default.
json toJson(const AdSettings& s) {
  json j;
  j["sdkKey"] = s.sdkKey;
  j["fillRate"] = rounded(s.fillRate);
  j["loadSeconds"] = rounded(s.loadSeconds);
  j["initSeconds"] = rounded(s.initSeconds);
  j["interstitialSeconds"] = rounded(s.interstitialSeconds);
  j["rewardedSeconds"] = rounded(s.rewardedSeconds);
  j["bannerRetrySeconds"] = rounded(s.bannerRetrySeconds);
  j["max"] = s.maxUnits;
  j["admob"] = s.admobUnits;
  j["admobNetwork"] = timingsJson(s.admobNetwork);
  j["admobCurrency"] = s.admobCurrency;
  j["solarId"] = s.solarId;
  j["rateUsUrl"] = s.rateUsUrl;
  j["privacyUrl"] = s.privacyUrl;
  return j;
}

// Reads one number field into `out` when present; a wrong type or a value outside [lo, hi] adds
// the field's name to `bad` and keeps the default.
void readNumber(const json& j, const char* key, float lo, float hi, float& out, std::vector<std::string>& bad) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_number()) {
    bad.push_back(key);
    return;
  }
  double v = it->get<double>();
  // Both limits are allowed values: with 0 to 1, a fill rate of 1 is taken and 1.5 is reported.
  // NaN needs the separate test because it compares false with either limit.
  if (!std::isfinite(v) || v < lo || v > hi) {
    bad.push_back(key);
    return;
  }
  out = float(v);
}

// Merges the file's ids over the generated ones entry by entry, so a format the file leaves out
// keeps its test id. A bad entry is reported with its path, such as "max.banner", and does not
// stop the others from being read.
void readUnits(const json& j, const char* key, std::map<std::string, std::string>& out, std::vector<std::string>& bad) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_object()) {
    bad.push_back(key);
    return;
  }
  for (auto& [name, value] : it->items()) {
    if (value.is_string() && !value.get<std::string>().empty())
      out[name] = value.get<std::string>();
    else
      bad.push_back(std::string(key) + "." + name);
  }
}

// An empty string counts as a bad value, not as a way to clear the setting: the default stays and
// the key is reported.
void readText(const json& j, const char* key, std::string& out, std::vector<std::string>& bad) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_string() && !it->get<std::string>().empty())
    out = it->get<std::string>();
  else
    bad.push_back(key);
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += (s.empty() ? "" : ", ") + x;
  return s;
}

// One step of the SplitMix64 generator. The state moves on by a fixed amount with each call and
// the shifts and multiplications scramble a copy of it, so the same starting state gives the same
// sequence of draws.
std::uint64_t splitmix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

const char* showingLabel(AdFormat f) {
  switch (f) {
    case AdFormat::Rewarded: return "Rewarded video";
    case AdFormat::AppOpen: return "App open";
    default: return "Interstitial";
  }
}

}  // namespace

const char* adFormatName(AdFormat f) {
  // There is no default case, so a compiler can warn when a new format has no name here. The
  // return after the switch covers a value outside the enum.
  switch (f) {
    case AdFormat::Interstitial: return "INTERSTITIAL";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::Banner: return "BANNER";
    case AdFormat::MRec: return "MRec";
    case AdFormat::AppOpen: return "APPOPEN";
  }
  return "";
}

// These strings are used to write the settings file and to look units up again in knownUnit.
// Changing one would leave the matching entry of an existing file unused.
const char* adFormatKey(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
    case AdFormat::MRec: return "mrec";
    case AdFormat::AppOpen: return "appOpen";
  }
  return "";
}

const char* adErrorCodeName(AdErrorCode c) {
  switch (c) {
    case AdErrorCode::NoFill: return "NoFill";
    case AdErrorCode::NoNetwork: return "NoNetwork";
    case AdErrorCode::NotInitialized: return "NotInitialized";
    case AdErrorCode::InvalidAdUnit: return "InvalidAdUnit";
    case AdErrorCode::NotReady: return "NotReady";
    case AdErrorCode::AlreadyShowing: return "AlreadyShowing";
  }
  return "Unknown";
}

AdClient& maxClient() { return Engine::current().system<AdSandbox>(); }
// Making this sandbox also makes the MAX one if it does not exist yet, because its constructor
// asks maxClient for the settings.
AdClient& admobClient() { return Engine::current().system<AdmobSandbox>(); }

// ---- statics ----

void AdSandbox::setSettingsPath(const std::string& path) { gSettingsPath = path; }
const std::string& AdSandbox::settingsPath() { return gSettingsPath; }
void AdSandbox::setHeadless(bool headless) { gHeadless = headless; }
bool AdSandbox::headless() { return gHeadless; }
void AdSandbox::setFillOverride(std::optional<float> fill) {
  // The test is written as a negation so that NaN, which fails every comparison, lands in this
  // branch too. It becomes 1, while 1.5 becomes 1 and -0.2 becomes 0.
  if (fill && !(*fill >= 0.0f && *fill <= 1.0f)) {
    float clamped = std::isnan(*fill) ? 1.0f : std::clamp(*fill, 0.0f, 1.0f);
    Log::error("ad fill override " + std::to_string(*fill) + " is outside 0..1; using " + std::to_string(clamped));
    fill = clamped;
  }
  gFillOverride = fill;
}
std::optional<float> AdSandbox::fillOverride() { return gFillOverride; }
void AdSandbox::setOffline(bool offline) { Os::setOffline(offline); }
bool AdSandbox::offline() { return !Os::networkReachable(); }
// Resets the switches but not the sandboxes already made: they keep the settings and timings they
// were built with.
void AdSandbox::resetStatics() {
  gSettingsPath.clear();
  gHeadless = false;
  gFillOverride.reset();
  Os::setOffline(false);
}

// Starts from a complete set of defaults and lets the file replace single values, so each early
// return still hands back settings with every field filled.
AdSettings AdSandbox::loadSettings(const std::string& path) {
  AdSettings s = defaultSettings();
  if (path.empty()) return s;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    std::ofstream out(path, std::ios::trunc);
    if (out) out << toJson(s).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    // A stream that failed to open also tests false here, so this one message covers that case as
    // well.
    if (!out)
      Log::error("cannot write the ad settings file " + path + "; using test settings for this run");
    else
      Log::info("wrote the default ad settings to " + path);
    return s;
  }
  // A settings file is a few hundred bytes; a FIFO or a device there must not hold the start up.
  constexpr std::size_t kMaxSettingsBytes = 1 << 20;
  std::string text, why;
  if (!Files::readRegular(path, kMaxSettingsBytes, text, why)) {
    Log::error("the ad settings file " + path + " cannot be read (" + why + "); using test settings for this run");
    return s;
  }
  // With exceptions turned off, text that does not parse comes back as a discarded value, which
  // the next test catches.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::error("the ad settings file " + path + " is not a JSON object; using test settings for this run");
    return s;
  }
  std::vector<std::string> bad;
  if (auto it = j.find("sdkKey"); it != j.end()) {
    if (it->is_string() && !it->get<std::string>().empty())
      s.sdkKey = it->get<std::string>();
    else
      bad.push_back("sdkKey");
  }
  readNumber(j, "fillRate", 0, 1, s.fillRate, bad);
  readNumber(j, "loadSeconds", 0, 3600, s.loadSeconds, bad);
  readNumber(j, "initSeconds", 0, 3600, s.initSeconds, bad);
  readNumber(j, "interstitialSeconds", 0, 3600, s.interstitialSeconds, bad);
  readNumber(j, "rewardedSeconds", 0, 3600, s.rewardedSeconds, bad);
  // The lower limit is above zero so that a view without an ad waits a little before it starts
  // loading again, instead of doing so on the next frame.
  readNumber(j, "bannerRetrySeconds", 0.1f, 3600, s.bannerRetrySeconds, bad);
  readUnits(j, "max", s.maxUnits, bad);
  readUnits(j, "admob", s.admobUnits, bad);
  if (auto it = j.find("admobNetwork"); it != j.end()) {
    if (!it->is_object()) {
      bad.push_back("admobNetwork");
    } else {
      AdNetworkTimings& t = s.admobNetwork;
      // Errors are gathered apart first, so that each name can be given its prefix: a bad fill
      // rate in here is reported as "admobNetwork.fillRate" and cannot be mistaken for the one at
      // the top level.
      std::vector<std::string> inner;
      readNumber(*it, "fillRate", 0, 1, t.fillRate, inner);
      readNumber(*it, "loadSeconds", 0, 3600, t.loadSeconds, inner);
      readNumber(*it, "initSeconds", 0, 3600, t.initSeconds, inner);
      readNumber(*it, "interstitialSeconds", 0, 3600, t.interstitialSeconds, inner);
      readNumber(*it, "rewardedSeconds", 0, 3600, t.rewardedSeconds, inner);
      readNumber(*it, "bannerRetrySeconds", 0.1f, 3600, t.bannerRetrySeconds, inner);
      for (auto& n : inner) bad.push_back("admobNetwork." + n);
    }
  }
  readText(j, "admobCurrency", s.admobCurrency, bad);
  readText(j, "solarId", s.solarId, bad);
  readText(j, "rateUsUrl", s.rateUsUrl, bad);
  readText(j, "privacyUrl", s.privacyUrl, bad);
  // Names only: the values may be keys.
  if (!bad.empty()) Log::error("the ad settings file " + path + " has bad values for " + joined(bad) + "; using their defaults");
  return s;
}

// ---- the sandbox ----

AdSandbox::AdSandbox(AdNetwork network)
    : network_(network),
      // One read of the file serves both networks: test identifiers made up for keys the file
      // lacks must be the same on both sides.
      settings_(network == AdNetwork::Max ? loadSettings(gSettingsPath) : maxClient().settings()),
      rng_(Random::currentSeed() ^ (network == AdNetwork::Max ? 0xAD5A4DB0C5ull : 0xAD0B5A4DB0Cull)) {
  if (network_ == AdNetwork::Admob) {
    timings_ = settings_.admobNetwork;
  } else {
    // The values must follow the field order of AdNetworkTimings. All six are floats, so two
    // swapped ones would still compile.
    timings_ = AdNetworkTimings{settings_.fillRate,           settings_.loadSeconds,     settings_.initSeconds,
                                settings_.interstitialSeconds, settings_.rewardedSeconds, settings_.bannerRetrySeconds};
  }
}

AdSandbox::~AdSandbox() = default;

bool AdSandbox::isNetworkReachable() const { return Os::networkReachable(); }

float AdSandbox::fillRate() const { return gFillOverride ? *gFillOverride : timings_.fillRate; }

// Takes one draw from the stream per call. Which loads fill therefore depends on the seed and on
// the order in which loads come due; a load answered while offline takes no draw, since the
// network is tested first.
bool AdSandbox::drawFill() {
  // 53 bits in [0, 1): fill 0 never fills, fill 1 always does.
  double u = double(splitmix(rng_) >> 11) * (1.0 / 9007199254740992.0);
  return u < double(fillRate());
}

// Delaying the answer lets the caller finish before its handlers run. Closures must capture their
// data by value, because the unit, view or showing they speak of may be gone by then.
void AdSandbox::post(std::function<void()> event) { queue_.push_back(std::move(event)); }

AdInfo AdSandbox::info(AdFormat format, const std::string& unit, const std::string& placement) const {
  AdInfo i;
  i.adUnitIdentifier = unit;
  i.format = format;
  i.adFormat = adFormatName(format);
  i.networkName = network_ == AdNetwork::Max ? "Sandbox" : "AdMob";
  i.placement = placement;
  i.countryCode = "US";
  return i;
}

AdInfo AdSandbox::paidInfo(AdFormat format, const std::string& unit, const std::string& placement) const {
  AdInfo paid = info(format, unit, placement);
  paid.revenue = kTestRevenue[int(format)];
  if (network_ == AdNetwork::Admob) {
    // A revenue of 0.004 becomes 4000 micros. Rounding matters because the product may land just
    // below the whole number, and a plain cast would then cut it to 3999.
    paid.valueMicros = std::llround(paid.revenue * 1e6);
    paid.currencyCode = settings_.admobCurrency;
  }
  return paid;
}

// The id must belong to the format asked for: the rewarded unit's id passed as an interstitial is
// refused, although the settings contain it.
bool AdSandbox::knownUnit(AdFormat format, const std::string& unit) const {
  if (unit.empty()) return false;
  const auto& units = network_ == AdNetwork::Max ? settings_.maxUnits : settings_.admobUnits;
  auto it = units.find(adFormatKey(format));
  if (it != units.end() && it->second == unit) return true;
  // AdMob's collapsible banner is a banner view of a unit of its own.
  auto c = units.find("collapsibleBanner");
  return network_ == AdNetwork::Admob && format == AdFormat::Banner && c != units.end() && c->second == unit;
}

// Events look their handler up when they are delivered, so a replacement also receives those
// already waiting in the queue.
void AdSandbox::setHandlers(AdFormat format, AdHandlers h) { handlers_[int(format)] = std::move(h); }

void AdSandbox::initialize(const std::string& sdkKey, std::function<void()> onInitialized) {
  if (sdkKey.empty()) {
    Log::error("ads: no SDK key in the ad settings; ads stay off this run");
    return;
  }
  if (initialized_) {
    if (onInitialized) post(std::move(onInitialized));
    return;
  }
  // A second call during this wait starts the delay again and replaces the earlier callback.
  initPending_ = true;
  initAt_ = Time::unscaledTime + timings_.initSeconds;
  onInitialized_ = std::move(onInitialized);
}

void AdSandbox::loadAd(AdFormat format, const std::string& unit) {
  auto fail = [this, format, unit](AdErrorCode code, std::string msg) {
    post([this, format, unit, code, msg] {
      if (auto& h = handlers(format).onLoadFailed) h(unit, AdError{code, msg});
    });
  };
  // The checks run from the client to the unit, so before initialisation even an unknown id is
  // answered with NotInitialized.
  if (!initialized_) return fail(AdErrorCode::NotInitialized, "the client is not initialised");
  if (!knownUnit(format, unit)) return fail(AdErrorCode::InvalidAdUnit, "unknown ad unit");
  // The record is made on a unit's first load, after the id has been checked, so refused ids leave
  // no entry in the map.
  Unit& u = units_[unit];
  // No event is sent for a call ignored here. A load under way still gives its own answer, and a
  // ready ad can be shown as it is.
  if (u.loading || u.ready) return;
  u.format = format;
  u.loading = true;
  // Only the time is fixed now. Whether the load fills is decided in tickLoads when it comes due,
  // with the connection and fill rate of that moment.
  u.doneAt = Time::unscaledTime + timings_.loadSeconds;
  loadStarts_[int(format)].push_back(Time::unscaledTime);
}

bool AdSandbox::isAdReady(AdFormat format, const std::string& unit) const {
  auto it = units_.find(unit);
  return initialized_ && it != units_.end() && it->second.format == format && it->second.ready;
}

void AdSandbox::showAd(AdFormat format, const std::string& unit, const std::string& placement) {
  auto fail = [this, format, unit, placement](AdErrorCode code, std::string msg) {
    post([this, format, unit, placement, code, msg] {
      if (auto& h = handlers(format).onDisplayFailed) h(unit, AdError{code, msg}, info(format, unit, placement));
    });
  };
  if (!initialized_) return fail(AdErrorCode::NotInitialized, "the client is not initialised");
  if (showing_) return fail(AdErrorCode::AlreadyShowing, "another ad is on screen");
  if (!isAdReady(format, unit)) return fail(AdErrorCode::NotReady, "no ad loaded for the unit");
  // The ad is used up as soon as it is shown, so the unit can load its next one while this one is
  // still on screen.
  units_[unit].ready = false;
  const double now = Time::unscaledTime;
  float length = format == AdFormat::Rewarded ? timings_.rewardedSeconds : timings_.interstitialSeconds;
  // Must be set before refreshOverlay, which draws nothing without it. The end is in unscaled
  // time, so the countdown goes on while the game is held: a 10 second ad shown at 100 ends at
  // 110.
  showing_ = Showing{format, unit, placement, now + length, false};
  ++shownCount_[int(format)];
  buildOverlay();
  refreshOverlay(now);
  // A phone pauses the game while the ad's activity has the screen.
  Time::hold(Hold::FullScreenAd);
  // The hold above works at once, while the pause notice and the handlers wait for the queue. The
  // game hears of the pause before it hears that the ad is displayed.
  post([this, format, unit, placement] {
    Engine::current().sendApplicationPause(true);
    if (auto& h = handlers(format).onDisplayed) h(unit, info(format, unit, placement));
    if (auto& h = handlers(format).onRevenuePaid) h(unit, paidInfo(format, unit, placement));
  });
}

// The test is needed because finishShow reads showing_ without checking it. A rewarded ad closed
// before its time sends onHidden and no reward.
void AdSandbox::closeShowingAd() {
  if (showing_) finishShow();
}

void AdSandbox::finishShow() {
  // Copied before the reset, since the queued event still needs the format, unit and placement. By
  // the time onHidden runs, showing_ is empty and the handler may show another ad.
  Showing s = *showing_;
  showing_.reset();
  if (GameObject* o = overlay_.get()) o->SetActive(false);
  Time::release(Hold::FullScreenAd);
  post([this, s] {
    Engine::current().sendApplicationPause(false);
    if (auto& h = handlers(s.format).onHidden) h(s.unit, info(s.format, s.unit, s.placement));
  });
}

void AdSandbox::createAdView(AdFormat format, const std::string& unit, AdViewPosition position) {
  auto fail = [this, format, unit](AdErrorCode code, std::string msg) {
    post([this, format, unit, code, msg] {
      if (auto& h = handlers(format).onLoadFailed) h(unit, AdError{code, msg});
    });
  };
  if (format != AdFormat::Banner && format != AdFormat::MRec) return fail(AdErrorCode::InvalidAdUnit, "not a view format");
  if (!initialized_) return fail(AdErrorCode::NotInitialized, "the client is not initialised");
  if (!knownUnit(format, unit)) return fail(AdErrorCode::InvalidAdUnit, "unknown ad unit");
  // A repeated call sends no event and keeps the existing view, including the position it was
  // first given.
  for (View& v : views_)
    if (v.unit == unit && v.format == format) return;
  View v;
  v.format = format;
  v.unit = unit;
  v.position = position;
  startViewLoad(v, Time::unscaledTime);
  views_.push_back(std::move(v));
}

void AdSandbox::startViewLoad(View& v, double now) {
  v.loading = true;
  v.doneAt = now + timings_.loadSeconds;
  loadStarts_[int(v.format)].push_back(now);
}

// Sets a flag and nothing more. tickViews makes or reveals the strip on its next pass, once the
// view has loaded.
void AdSandbox::showAdView(AdFormat format, const std::string& unit) {
  for (View& v : views_)
    if (v.unit == unit && v.format == format) v.shown = true;
}

void AdSandbox::hideAdView(AdFormat format, const std::string& unit) {
  for (View& v : views_)
    if (v.unit == unit && v.format == format) v.shown = false;
}

void AdSandbox::destroyAdView(AdFormat format, const std::string& unit) {
  for (auto it = views_.begin(); it != views_.end(); ++it) {
    if (it->unit != unit || it->format != format) continue;
    if (GameObject* s = it->strip.get()) Destroy(s);
    // Erasing invalidates the iterator, so the loop must end here. Nothing is missed, because
    // createAdView allows one view per unit and format.
    views_.erase(it);
    return;
  }
}

void AdSandbox::discardAd(AdFormat format, const std::string& unit) {
  auto it = units_.find(unit);
  if (it != units_.end() && it->second.format == format) it->second.ready = false;
}

bool AdSandbox::adViewShown(AdFormat format, const std::string& unit) const {
  for (const View& v : views_)
    if (v.unit == unit && v.format == format) return v.shown;
  return false;
}

bool AdSandbox::hasAdView(AdFormat format, const std::string& unit) const {
  for (const View& v : views_)
    if (v.unit == unit && v.format == format) return true;
  return false;
}

bool AdSandbox::isLoading(AdFormat format, const std::string& unit) const {
  auto it = units_.find(unit);
  return it != units_.end() && it->second.format == format && it->second.loading;
}

// Looks at the format alone, so a collapsible banner counts as a visible banner too.
bool AdSandbox::adViewVisible(AdFormat format) const {
  for (const View& v : views_)
    if (v.format == format && v.shown && v.loaded) return true;
  return false;
}

GameObject* AdSandbox::adViewObject(AdFormat format) const {
  for (const View& v : views_)
    if (v.format == format && v.strip) return v.strip.get();
  return nullptr;
}

Button* AdSandbox::closeButton() const { return close_.get(); }
Text* AdSandbox::countdownLabel() const { return countdown_.get(); }
GameObject* AdSandbox::overlay() const { return overlay_.get(); }

// ---- the frame ----

void AdSandbox::beforeUpdate(float) {
  const double now = Time::unscaledTime;
  // The small tolerance, used for the other timers as well, keeps a rounding error in the summed
  // times from delaying an answer by a frame.
  if (initPending_ && now >= initAt_ - 1e-9) {
    initPending_ = false;
    // Set before the callback is posted, so the callback can load ads straight away. It runs in
    // this same pass, because the queue is emptied further down.
    initialized_ = true;
    if (onInitialized_) post(std::exchange(onInitialized_, nullptr));
  }
  tickLoads(now);
  tickShowing(now);
  tickViews(now);
  // Events raised by these handlers wait for the next frame.
  std::vector<std::function<void()>> due;
  // The swap also keeps the loop below off a vector that could be reallocated when a handler calls
  // post.
  due.swap(queue_);
  for (auto& e : due) e();
}

void AdSandbox::tickLoads(double now) {
  for (auto& [id, u] : units_) {
    // A load started at 10 with a delay of 2 seconds is answered on the first frame at or after
    // 12.
    if (!u.loading || now < u.doneAt - 1e-9) continue;
    u.loading = false;
    const std::string unit = id;
    const AdFormat format = u.format;
    // The connection is tested when the load comes due, so a load started online still fails if
    // the network is lost in the meantime.
    if (!Os::networkReachable()) {
      post([this, format, unit] {
        if (auto& h = handlers(format).onLoadFailed) h(unit, AdError{AdErrorCode::NoNetwork, "no network connection"});
      });
    } else if (drawFill()) {
      u.ready = true;
      post([this, format, unit] {
        if (auto& h = handlers(format).onLoaded) h(unit, info(format, unit));
      });
    } else {
      post([this, format, unit] {
        if (auto& h = handlers(format).onLoadFailed) h(unit, AdError{AdErrorCode::NoFill, "no ad to show"});
      });
    }
  }
}

void AdSandbox::tickShowing(double now) {
  if (!showing_) return;
  // Stays true on every frame once the time is up, which is why the rewarded flag is needed to
  // send the reward once. Outside headless runs the ad then waits for its close button.
  if (now >= showing_->endsAt - 1e-9) {
    if (showing_->format == AdFormat::Rewarded && !showing_->rewarded) {
      showing_->rewarded = true;
      Showing s = *showing_;
      post([this, s] {
        if (auto& h = handlers(AdFormat::Rewarded).onRewardReceived) h(s.unit, AdReward{}, info(s.format, s.unit, s.placement));
      });
    }
    if (gHeadless) {
      // Comes after the reward has been posted, so onRewardReceived reaches the game before
      // onHidden.
      finishShow();
      return;
    }
  }
  refreshOverlay(now);
}

void AdSandbox::tickViews(double now) {
  // doneAt has two uses: the answer time while loading, and the time of the next try after a
  // failure. With a 2 second load and a 30 second retry, a failure at 12 leads to a new load at
  // 42, answered at 44. A filled view is not loaded again.
  for (View& v : views_) {
    if (v.loading && now >= v.doneAt - 1e-9) {
      v.loading = false;
      const AdFormat format = v.format;
      const std::string unit = v.unit;
      if (Os::networkReachable() && drawFill()) {
        v.loaded = true;
        v.paidThisLoad = false;
        post([this, format, unit] {
          if (auto& h = handlers(format).onLoaded) h(unit, info(format, unit));
        });
      } else {
        // A view keeps trying on its own, as the real client's views do.
        v.doneAt = now + timings_.bannerRetrySeconds;
        post([this, format, unit] {
          if (auto& h = handlers(format).onLoadFailed)
            h(unit, AdError{!Os::networkReachable() ? AdErrorCode::NoNetwork : AdErrorCode::NoFill, "no ad to show"});
        });
      }
    } else if (!v.loading && !v.loaded && now >= v.doneAt - 1e-9) {
      startViewLoad(v, now);
    }
    const bool visible = v.shown && v.loaded;
    // Built when first needed. If no scene is active, buildStrip leaves the strip null and this is
    // tried again on the next frame.
    if (visible && !v.strip) buildStrip(v);
    if (GameObject* s = v.strip.get())
      if (s->activeSelf() != visible) s->SetActive(visible);
    // Revenue is paid when a loaded view first becomes visible, not when it loads. Hiding and
    // showing it again does not pay twice for the same load.
    if (visible && !v.paidThisLoad) {
      v.paidThisLoad = true;
      const AdFormat format = v.format;
      const std::string unit = v.unit;
      post([this, format, unit] {
        if (auto& h = handlers(format).onRevenuePaid) h(unit, paidInfo(format, unit));
      });
    }
  }
}

// ---- drawing ----

void AdSandbox::buildOverlay() {
  // One overlay is built and then reused for later ads. Without an active scene none is made; the
  // ad still runs on its timer and the next show tries again.
  if (overlay_ || !SceneManager::GetActiveScene()) return;
  // Each network draws its own overlay; the AdMob one's objects carry its name in front.
  const std::string p = network_ == AdNetwork::Max ? "" : "Admob";
  GameObject* root = GameObject::create(p + "AdOverlay");
  root->AddComponent<Canvas>()->sortOrder = kOverlayOrder;
  GameObject* panel = GameObject::create(p + "AdPanel", root->transform());
  RectTransform::of(panel)->stretch();
  panel->AddComponent<Image>()->color =
      network_ == AdNetwork::Max ? Color(0.05f, 0.05f, 0.08f, 0.97f) : Color(0.04f, 0.12f, 0.09f, 0.97f);
  // A tap on the ad itself is a click (it opens nothing here).
  panel->AddComponent<Button>()->onClick.AddListener([this] {
    // The panel outlives each ad, so a tap can arrive when there is nothing on screen to report.
    if (!showing_) return;
    Showing s = *showing_;
    post([this, s] {
      if (auto& h = handlers(s.format).onClicked) h(s.unit, info(s.format, s.unit, s.placement));
    });
  });
  auto label = [&](const char* name, Vector2 anchor, float size) {
    GameObject* g = GameObject::create(p + name, panel->transform());
    // The box is 1.6 times as high as the font size: the title's 110 gives 176.
    RectTransform::of(g)->place(anchor, {960, size * 1.6f});
    Text* t = g->AddComponent<Text>();
    t->fontSize = size;
    t->color = Color::white();
    return t;
  };
  title_ = label("AdTitle", {0.5f, 0.6f}, 110);
  countdown_ = label("AdCountdown", {0.5f, 0.42f}, 56);
  GameObject* closeGo = GameObject::create(p + "AdClose", panel->transform());
  RectTransform::of(closeGo)->place({1, 1}, {150, 150}, {-40, -60}, {1, 1});
  Image* closeImg = closeGo->AddComponent<Image>();
  closeImg->color = Color(0.85f, 0.85f, 0.88f, 1);
  // Half the button's side of 150, which makes it round.
  closeImg->cornerRadius = 75;
  Button* closeBtn = closeGo->AddComponent<Button>();
  closeBtn->onClick.AddListener([this] { closeShowingAd(); });
  GameObject* x = GameObject::create("AdCloseText", closeGo->transform());
  RectTransform::of(x)->stretch();
  Text* xt = x->AddComponent<Text>();
  xt->text = "X";
  xt->fontSize = 80;
  xt->color = Color(0.1f, 0.1f, 0.12f, 1);
  close_ = closeBtn;
  // The overlay must survive a scene change, as the ad it belongs to does: showing_ lives in the
  // sandbox and not in a scene.
  SceneManager::DontDestroyOnLoad(root);
  overlay_ = root;
}

void AdSandbox::refreshOverlay(double now) {
  GameObject* o = overlay_.get();
  if (!o || !showing_) return;
  // finishShow switches the overlay off at the end of each ad, so it has to be switched on again
  // for the next one.
  if (!o->activeSelf()) o->SetActive(true);
  if (Text* t = title_.get())
    t->text = std::string(network_ == AdNetwork::Max ? "Test Ad\n" : "AdMob Test Ad\n") + showingLabel(showing_->format);
  if (Text* c = countdown_.get()) {
    double left = showing_->endsAt - now;
    const bool rewarded = showing_->format == AdFormat::Rewarded;
    // Rounds up, so the label counts 5, 4, 3, 2, 1 and does not show 0: with 4.2 seconds left it
    // reads 5. Taking off the tolerance first keeps a hair over 5 from reading 6.
    if (left > 1e-9)
      c->text = std::string(rewarded ? "Reward in " : "Ad ends in ") + std::to_string(int(std::ceil(left - 1e-9))) + " s";
    else
      c->text = rewarded ? "Reward earned - tap X to close" : "Tap X to close";
  }
}

void AdSandbox::buildStrip(View& v) {
  if (!SceneManager::GetActiveScene()) return;
  const bool banner = v.format == AdFormat::Banner;
  const std::string p = network_ == AdNetwork::Max ? "" : "Admob";
  GameObject* root = GameObject::create(p + (banner ? "AdBanner" : "AdMRec"));
  root->AddComponent<Canvas>()->sortOrder = kStripOrder;
  GameObject* strip = GameObject::create(p + (banner ? "AdBannerStrip" : "AdMRecStrip"), root->transform());
  RectTransform* rt = RectTransform::of(strip);
  const bool top = v.position == AdViewPosition::TopCenter;
  if (banner) {
    // Full width, at the screen edge it was created for.
    rt->anchorMin = {0, top ? 1.0f : 0.0f};
    rt->anchorMax = {1, top ? 1.0f : 0.0f};
    rt->pivot = {0.5f, top ? 1.0f : 0.0f};
    // The anchors already span the screen from side to side, so a width of 0 adds nothing to that;
    // only the height is a size of its own.
    rt->sizeDelta = {0, kBannerHeight};
    rt->setAnchoredPosition({0, 0});
  } else {
    rt->place({0.5f, top ? 1.0f : 0.0f}, {kMrecWidth, kMrecHeight}, {0, 0}, {0.5f, top ? 1.0f : 0.0f});
  }
  strip->AddComponent<Image>()->color =
      network_ == AdNetwork::Max ? Color(0.2f, 0.22f, 0.26f, 0.95f) : Color(0.14f, 0.3f, 0.22f, 0.95f);
  // The listener gets copies and not the view itself, because views_ may move its elements when a
  // view is added or removed.
  const AdFormat format = v.format;
  const std::string unit = v.unit;
  strip->AddComponent<Button>()->onClick.AddListener([this, format, unit] {
    post([this, format, unit] {
      if (auto& h = handlers(format).onClicked) h(unit, info(format, unit));
    });
  });
  GameObject* labelGo = GameObject::create("AdStripText", strip->transform());
  RectTransform::of(labelGo)->stretch();
  Text* t = labelGo->AddComponent<Text>();
  t->text = network_ == AdNetwork::Max ? (banner ? "Test Banner" : "Test MREC") : (banner ? "AdMob Test Banner" : "AdMob Test MREC");
  t->fontSize = banner ? 56 : 80;
  t->color = Color::white();
  SceneManager::DontDestroyOnLoad(root);
  // Keeps the root and not the coloured strip, so hiding or destroying it takes the canvas and
  // everything on it along.
  v.strip = root;
}

}  // namespace flurry
