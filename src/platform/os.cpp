/*
 * Turns locale names into languages and passes link and screen requests to hooks that are
 * installed at run time. The locale comes from the override or the environment and is parsed
 * afresh on each query. The hooks sit behind hooksMutex and are copied out before being called,
 * while reachability is a lone atomic flag.
 */
#include "platform/os.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "platform/log.h"

namespace flurry {

namespace {
std::string overrideLocale;
bool overrideSet = false;

std::string lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes above 0x7f would give where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}
}  // namespace

SystemLanguage Os::languageOf(std::string_view locale) {
  // Drop the codeset and modifier ("ru_RU.UTF-8@euro" → "ru_RU"); '-' and '_' both part fields.
  std::string name = lower(locale.substr(0, locale.find_first_of(".@")));
  std::replace(name.begin(), name.end(), '-', '_');
  if (name.empty() || name == "c" || name == "posix") return SystemLanguage::Unknown;
  const std::string lang = name.substr(0, name.find('_'));
  // A language code is two or three letters, so "de_DE" goes on to become Other, while "english"
  // or "1x" stops here as Unknown.
  if (lang.size() < 2 || lang.size() > 3 || !std::all_of(lang.begin(), lang.end(), [](unsigned char c) { return std::isalpha(c); }))
    return SystemLanguage::Unknown;
  if (lang == "en") return SystemLanguage::English;
  if (lang == "ru") return SystemLanguage::Russian;
  if (lang != "zh") return SystemLanguage::Other;
  if (name == "zh") return SystemLanguage::Chinese;
  // The name starts with "zh_" here, so substr(3) stays in range. Underscores at both ends let the
  // searches match whole fields only: "zh_hant_tw" gives "_hant_tw_", and a bare "zh_" gives "__",
  // which matches nothing and ends as plain Chinese.
  const std::string rest = "_" + name.substr(3) + "_";
  for (const char* t : {"_hant_", "_tw_", "_hk_", "_mo_"})
    if (rest.find(t) != std::string::npos) return SystemLanguage::ChineseTraditional;
  for (const char* s : {"_hans_", "_cn_", "_sg_"})
    if (rest.find(s) != std::string::npos) return SystemLanguage::ChineseSimplified;
  return SystemLanguage::Chinese;
}

std::string Os::systemLocale() {
  if (overrideSet) return overrideLocale;
  // A variable that is set but empty is passed over like an unset one, so an empty LC_ALL still
  // lets LANG decide.
  for (const char* var : {"LC_ALL", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "";
}

SystemLanguage Os::systemLanguage() { return languageOf(systemLocale()); }

void Os::setLanguageOverride(const std::string& locale) {
  overrideLocale = locale;
  overrideSet = !locale.empty();
}

const char* Os::languageName(SystemLanguage l) {
  switch (l) {
    case SystemLanguage::Unknown: return "Unknown";
    case SystemLanguage::English: return "English";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case SystemLanguage::Other: return "Other";
  }
  // Reached only by a value outside the enum; leaving out a default case lets compilers warn when
  // a new language has no name.
  return "Unknown";
}

namespace {
// Guards linkOpener, keepAwakeHook and awake, which are read and written only with it held.
std::mutex hooksMutex;
std::function<bool(const std::string&)> linkOpener;
std::function<void(bool)> keepAwakeHook;
bool awake = false;
std::atomic<bool> offline{false};

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  // Only `s` is lowered, so `prefix` must be given in lower case.
  return s.size() >= prefix.size() && lower(s.substr(0, prefix.size())) == prefix;
}
}  // namespace

bool Os::isOpenableLink(std::string_view url) {
  std::size_t head = 0;
  if (startsWithNoCase(url, "https://")) head = 8;
  else if (startsWithNoCase(url, "market://")) head = 9;
  else return false;
  if (url.size() <= head) return false;
  // Compared as unsigned, bytes from 0x80 up pass, so UTF-8 text in a link is accepted; as signed
  // chars they would be negative and count as control characters.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool Os::openLink(const std::string& url) {
  if (!isOpenableLink(url)) {
    // Shown in brackets so an odd character cannot break the line; cut to keep it one line.
    std::string shown = url.substr(0, 80);
    for (char& c : shown)
      if ((unsigned char)c < 0x20 || c == 0x7f) c = '?';
    Log::error("os: refused to open the link [" + shown + "]: only https:// and market:// links are opened");
    return false;
  }
  // Copied under the lock and called after its release, so an opener may itself call setLinkOpener
  // without deadlocking, and a slow one holds up no other caller.
  std::function<bool(const std::string&)> opener;
  {
    std::lock_guard<std::mutex> lock(hooksMutex);
    opener = linkOpener;
  }
  if (!opener) {
    Log::info("os: no system URL handler in this run; not opening " + url);
    return false;
  }
  Log::info("os: opening " + url + " through the system's URL handler");
  if (!opener(url)) {
    Log::error("os: the system's URL handler could not open " + url);
    return false;
  }
  return true;
}

void Os::setLinkOpener(std::function<bool(const std::string&)> opener) {
  std::lock_guard<std::mutex> lock(hooksMutex);
  linkOpener = std::move(opener);
}

void Os::setKeepScreenAwake(bool on) {
  std::function<void(bool)> hook;
  {
    std::lock_guard<std::mutex> lock(hooksMutex);
    // Stored even when no hook is installed, so keepScreenAwake reports the request, not whether
    // it was applied.
    awake = on;
    hook = keepAwakeHook;
  }
  if (hook) hook(on);
}

bool Os::keepScreenAwake() {
  std::lock_guard<std::mutex> lock(hooksMutex);
  return awake;
}

void Os::setKeepAwakeHook(std::function<void(bool)> hook) {
  std::lock_guard<std::mutex> lock(hooksMutex);
  // The new hook is not told the current state; it first hears of the next setKeepScreenAwake
  // call.
  keepAwakeHook = std::move(hook);
}

bool Os::networkReachable() { return !offline.load(); }

void Os::setOffline(bool off) { offline.store(off); }

}  // namespace flurry
