#include "platform/os.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace flurry {

namespace {
std::string overrideLocale;
bool overrideSet = false;

std::string lower(std::string_view s) {
  std::string out(s);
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
  if (lang.size() < 2 || lang.size() > 3 || !std::all_of(lang.begin(), lang.end(), [](unsigned char c) { return std::isalpha(c); }))
    return SystemLanguage::Unknown;
  if (lang == "en") return SystemLanguage::English;
  if (lang == "ru") return SystemLanguage::Russian;
  if (lang != "zh") return SystemLanguage::Other;
  if (name == "zh") return SystemLanguage::Chinese;
  const std::string rest = "_" + name.substr(3) + "_";
  for (const char* t : {"_hant_", "_tw_", "_hk_", "_mo_"})
    if (rest.find(t) != std::string::npos) return SystemLanguage::ChineseTraditional;
  for (const char* s : {"_hans_", "_cn_", "_sg_"})
    if (rest.find(s) != std::string::npos) return SystemLanguage::ChineseSimplified;
  return SystemLanguage::Chinese;
}

std::string Os::systemLocale() {
  if (overrideSet) return overrideLocale;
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
  return "Unknown";
}

}  // namespace flurry
