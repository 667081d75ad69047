#pragma once
// What the game asks of the operating system: the system language, opening a web link, keeping
// the screen awake and network reachability. (The app's pause notices are the engine's.)
//
// Links: only https:// and the store's market:// addresses are opened, through the system's URL
// handler (SDL's opener, installed by the app: no shell is involved); anything else — file://,
// javascript:, a blank, text with spaces or control characters — is refused with one log line.
// With no handler (headless runs, tests) a valid link is logged and reported as not opened.
//
// Reachability: the desktop has no metered radio to ask, so the network counts as reachable
// unless the run is offline (--offline, or a test's switch). The ad sandboxes and every HTTP
// client ask here, so one switch takes the whole game offline.
//
// The system language is the one the player's session names: on Linux the first of LC_ALL and
// LANG that is set and not empty, read as a locale name ("ru_RU.UTF-8", "zh", "zh_TW"); a run
// may override it (`--lang`). Chinese is told apart as the plain value ("zh") and its simplified
// (zh_CN, zh_SG, zh_Hans) and traditional (zh_TW, zh_HK, zh_MO, zh_Hant) variants.
#include <functional>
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

/// True for a link openLink opens: "https://" or "market://" (scheme in any case) and then at
/// least one character, none of them a space or a control character.
bool isOpenableLink(std::string_view url);
/// Opens a web or store link through the system (one log line names it). False, with one log
/// line, for a refused link or when the system's handler failed or is missing.
bool openLink(const std::string& url);
/// The system's URL opener (the app installs SDL_OpenURL; it returns true on success). Null
/// removes it.
void setLinkOpener(std::function<bool(const std::string&)> opener);

/// Keeps the screen from sleeping (true) or lets it (false); applied through the app's hook.
void setKeepScreenAwake(bool awake);
/// What setKeepScreenAwake last asked (false before any call).
bool keepScreenAwake();
/// The app's hook for the keep-awake switch (SDL's screen-saver switch); null: none.
void setKeepAwakeHook(std::function<void(bool)> hook);

/// True while the network counts as reachable (see the top).
bool networkReachable();
/// Takes the run offline (true) or back online; every ad load and HTTP request fails meanwhile.
void setOffline(bool offline);
}  // namespace Os

}  // namespace flurry
