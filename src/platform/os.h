#pragma once
// What the game asks of the operating system. Today: the system language. (Opening a web link,
// network reachability and the app's pause notices come with the services that need them.)
//
// The system language is the one the player's session names: on Linux the first of LC_ALL and
// LANG that is set and not empty, read as a locale name ("ru_RU.UTF-8", "zh", "zh_TW"); a run
// may override it (`--lang`). Chinese is told apart as the plain value ("zh") and its simplified
// (zh_CN, zh_SG, zh_Hans) and traditional (zh_TW, zh_HK, zh_MO, zh_Hant) variants.
#include <string>
#include <string_view>

namespace flurry {

/// A system language, as far as the game tells them apart.
enum class SystemLanguage {
  Unknown,             ///< none set, "C" / "POSIX", or a name that is not a locale
  English,
  Russian,
  Chinese,             ///< plain Chinese, no script or region ("zh")
  ChineseSimplified,   ///< zh_CN, zh_SG, zh_Hans...
  ChineseTraditional,  ///< zh_TW, zh_HK, zh_MO, zh_Hant...
  Other,               ///< any other language
};

namespace Os {
/// The language `locale` names ("ru_RU.UTF-8", "zh_Hant_TW", "en-GB", "C"); Unknown for none.
SystemLanguage languageOf(std::string_view locale);
/// The player's system language: the override when one is set, else LC_ALL, else LANG.
SystemLanguage systemLanguage();
/// The locale name systemLanguage() read ("" when none); the override when one is set.
std::string systemLocale();
/// Sets the locale name this run reports (--lang); "" goes back to the environment.
void setLanguageOverride(const std::string& locale);
/// The language's name as log lines give it ("Russian", "Chinese", "ChineseSimplified" ...).
const char* languageName(SystemLanguage l);
}  // namespace Os

}  // namespace flurry
