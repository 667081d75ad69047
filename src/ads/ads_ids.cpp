/*
 * Serves the ad identifiers out of the client's settings after checking the form of each. Every
 * identifier getter goes through ids(), which compares the current settings with a copy of those
 * it last read and rebuilds its one static table only when they differ. The getters return
 * references into that table, so a caller must copy a value it wants to keep across a settings
 * change.
 */
#include "ads/ads_ids.h"

#include <algorithm>
#include <map>

#include "platform/engine.h"
#include "platform/log.h"

namespace flurry {

namespace {
bool allOf(const std::string& s, std::size_t from, std::size_t n, bool (*ok)(char)) {
  // The length test comes first, so neither iterator can pass the end of a short string.
  return s.size() >= from + n && std::all_of(s.begin() + long(from), s.begin() + long(from + n), ok);
}
bool digit(char c) { return c >= '0' && c <= '9'; }
bool lowerHex(char c) { return digit(c) || (c >= 'a' && c <= 'f'); }
bool keyChar(char c) { return digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
}  // namespace

bool AdsIDS::isMaxSdkKey(const std::string& s) { return s.size() == 86 && allOf(s, 0, 86, keyChar); }
bool AdsIDS::isMaxUnit(const std::string& s) { return s.size() == 16 && allOf(s, 0, 16, lowerHex); }
bool AdsIDS::isAdmobUnit(const std::string& s) {
  static const std::string head = "ca-app-pub-";
  // The total is 11 + 27 = 38 characters: digits at 11 to 26, the slash at 27, digits at 28 to 37.
  // Testing the size first keeps the index below in bounds.
  return s.size() == head.size() + 27 && s.compare(0, head.size(), head) == 0 && allOf(s, head.size(), 16, digit) &&
         s[head.size() + 16] == '/' && allOf(s, head.size() + 17, 10, digit);
}

struct AdsIDS::Ids {
  std::string maxKey, solar;
  std::map<std::string, std::string> max, admob;
  // What they were read from, so a new settings file (a new engine, a test) is read again.
  std::string fromKey, fromSolar;
  std::map<std::string, std::string> fromMax, fromAdmob;
};

const AdsIDS::Ids& AdsIDS::ids() {
  static Ids ids;
  static bool read = false;
  // With no engine there are no settings to compare with, so the last table read, or an empty one,
  // is served.
  if (!Engine::hasCurrent()) return ids;
  const AdSettings& s = maxClient().settings();
  // The raw values are compared, not the accepted ones, so a malformed setting is reported once
  // instead of at every call.
  if (read && ids.fromKey == s.sdkKey && ids.fromSolar == s.solarId && ids.fromMax == s.maxUnits &&
      ids.fromAdmob == s.admobUnits)
    return ids;
  read = true;
  // A rejected value writes nothing, so without this reset the value from the previous settings
  // would stay in use.
  ids = Ids{};
  ids.fromKey = s.sdkKey;
  ids.fromSolar = s.solarId;
  ids.fromMax = s.maxUnits;
  ids.fromAdmob = s.admobUnits;
  std::string bad;
  auto take = [&bad](const std::string& name, const std::string& value, bool ok, std::string& into) {
    if (ok) into = value;
    else bad += (bad.empty() ? "" : ", ") + name;
  };
  take("MaxSdkKey", s.sdkKey, isMaxSdkKey(s.sdkKey), ids.maxKey);
  take("SolarID", s.solarId, isMaxUnit(s.solarId), ids.solar);
  for (const char* k : {"interstitial", "rewarded", "banner", "mrec", "appOpen"}) {
    auto it = s.maxUnits.find(k);
    // A unit absent from the settings fails the form check too, and so is named in the log like a
    // malformed one.
    const std::string v = it == s.maxUnits.end() ? "" : it->second;
    take(std::string("max.") + k, v, isMaxUnit(v), ids.max[k]);
  }
  for (const char* k : {"interstitial", "rewarded", "banner", "mrec", "appOpen", "collapsibleBanner"}) {
    auto it = s.admobUnits.find(k);
    const std::string v = it == s.admobUnits.end() ? "" : it->second;
    take(std::string("admob.") + k, v, isAdmobUnit(v), ids.admob[k]);
  }
  // Names only: the values are the deployment's keys.
  if (!bad.empty()) Log::error("ad settings: " + bad + " not of their form; those stay off this run");
  return ids;
}

namespace {
const std::string& in(const std::map<std::string, std::string>& m, const char* k) {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::string none;
  auto it = m.find(k);
  return it == m.end() ? none : it->second;
}
}  // namespace

const std::string& AdsIDS::MaxSdkKey() { return ids().maxKey; }
const std::string& AdsIDS::MaxInterstitialAdID() { return in(ids().max, "interstitial"); }
const std::string& AdsIDS::MaxRewardedAdID() { return in(ids().max, "rewarded"); }
const std::string& AdsIDS::MaxBannerAdId() { return in(ids().max, "banner"); }
const std::string& AdsIDS::MaxMRecAdId() { return in(ids().max, "mrec"); }
const std::string& AdsIDS::MaxAppOpenAdId() { return in(ids().max, "appOpen"); }
const std::string& AdsIDS::admobBannerID() { return in(ids().admob, "banner"); }
const std::string& AdsIDS::collapsibleBannerID() { return in(ids().admob, "collapsibleBanner"); }
const std::string& AdsIDS::admboBigBannerID() { return in(ids().admob, "mrec"); }
const std::string& AdsIDS::admobInterAdID() { return in(ids().admob, "interstitial"); }
const std::string& AdsIDS::admobRewardedAdID() { return in(ids().admob, "rewarded"); }
const std::string& AdsIDS::adMobAppOpenID() { return in(ids().admob, "appOpen"); }
const std::string& AdsIDS::SolarID() { return ids().solar; }
const std::string& AdsIDS::maxUnit(AdFormat f) { return in(ids().max, adFormatKey(f)); }

}  // namespace flurry
