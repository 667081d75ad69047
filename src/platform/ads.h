#pragma once
// The ad network client the game's ad service drives, shaped like the AppLovin MAX client:
// initialise with an SDK key, then load / ask ready / show full-screen ads (interstitial,
// rewarded, app-open) by ad unit, and create / show / hide banners and the MREC. Every answer
// comes back as an event on the main thread, from the frame loop, never inside the call that
// caused it.
//
// On desktop the client is AdSandbox, a local network: an ad "loads" after a delay with a fill
// rate, both read from ads.json in the data folder (written with defaults when missing, along
// with a test SDK key and ad-unit ids). Keys and ad-unit ids are never logged. A shown
// full-screen ad is a dark overlay ("Test Ad", a countdown, a close button) during which the
// game gets the app paused / resumed notices a phone sends around an ad activity; banners and
// the MREC are strips where they would sit. In headless runs ads close by themselves after their
// length (a rewarded one as watched to the end). Draws come from a stream seeded by the run's
// seed, so a seeded run gets the same fills.
//
// What the app sets (before the engine makes the sandbox, i.e. before the first ad call):
//   AdSandbox::setSettingsPath(dataDir + "/" + AdSandbox::kFileName);
//   AdSandbox::setHeadless(true);          // headless runs
//   AdSandbox::setFillOverride(f);         // --ad-fill F (may be set at any time)
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ref.h"

namespace flurry {

class Button;
class GameObject;
class Text;

/// The kinds of ad a unit serves.
enum class AdFormat { Interstitial, Rewarded, Banner, MRec, AppOpen };
/// Number of formats, for tables indexed by AdFormat.
inline constexpr int kAdFormatCount = 5;
/// The format's name as the MAX client reports it in an ad info ("INTERSTITIAL", "MRec", ...).
const char* adFormatName(AdFormat f);

/// Why a load or a show failed.
enum class AdErrorCode { NoFill, NoNetwork, NotInitialized, InvalidAdUnit, NotReady, AlreadyShowing };
/// The code's name as logged ("NoFill", "NoNetwork", ...).
const char* adErrorCodeName(AdErrorCode c);

/// What the network tells about an ad with each event.
struct AdInfo {
  std::string adUnitIdentifier;  ///< the unit (a setting: never log it)
  AdFormat format = AdFormat::Interstitial;  ///< the unit's format
  std::string adFormat;          ///< adFormatName(format)
  std::string networkName;       ///< the network that filled it ("Sandbox")
  std::string placement;         ///< as passed to show; may be empty
  std::string countryCode;       ///< the client's country ("US" in the sandbox)
  double revenue = 0;            ///< USD for this impression (revenue events only; test values)
  long long valueMicros = 0;     ///< the AdMob network's paid value: revenue in millionths of the currency
  std::string currencyCode;      ///< the AdMob network's currency of valueMicros ("USD"); MAX leaves it empty
};

/// A failed load or show.
struct AdError {
  AdErrorCode code = AdErrorCode::NoFill;  ///< what went wrong
  std::string message;  ///< free text, never holds a key or unit id
};

/// The reward a rewarded ad reports as earned.
struct AdReward {
  std::string label = "coins";  ///< what is earned (the game pays its own reward)
  int amount = 1;               ///< how much of it
};

/// The events of one format. Unset handlers are skipped.
struct AdHandlers {
  /// An ad loaded and can be shown (views: can be drawn).
  std::function<void(const std::string& unit, const AdInfo&)> onLoaded;
  /// A load answered without an ad.
  std::function<void(const std::string& unit, const AdError&)> onLoadFailed;
  /// A full-screen ad took the screen.
  std::function<void(const std::string& unit, const AdInfo&)> onDisplayed;
  /// A show request found nothing to show, or the screen taken.
  std::function<void(const std::string& unit, const AdError&, const AdInfo&)> onDisplayFailed;
  /// A full-screen ad closed (hidden).
  std::function<void(const std::string& unit, const AdInfo&)> onHidden;
  /// The player tapped the ad.
  std::function<void(const std::string& unit, const AdInfo&)> onClicked;
  /// An impression was paid; the info carries its revenue.
  std::function<void(const std::string& unit, const AdInfo&)> onRevenuePaid;
  /// Rewarded only: the player watched long enough to earn the reward.
  std::function<void(const std::string& unit, const AdReward&, const AdInfo&)> onRewardReceived;
};

/// How one sandbox network behaves: its fill and its timings.
struct AdNetworkTimings {
  float fillRate = 0.9f;             ///< 0..1, chance that a load fills
  float loadSeconds = 2.0f;          ///< real seconds a load takes
  float initSeconds = 0.5f;          ///< real seconds initialisation takes
  float interstitialSeconds = 5.0f;  ///< real seconds an interstitial / app-open ad runs
  float rewardedSeconds = 10.0f;     ///< real seconds a rewarded ad must be watched
  float bannerRetrySeconds = 30.0f;  ///< real seconds before an unfilled banner / MREC tries again
};

/// The sandbox's settings: what ads.json holds.
struct AdSettings {
  std::string sdkKey;                          ///< the MAX SDK key (never logged)
  std::map<std::string, std::string> maxUnits;    ///< MAX ad-unit ids by format ("interstitial", "rewarded", "banner", "mrec", "appOpen")
  std::map<std::string, std::string> admobUnits;  ///< AdMob ad-unit ids by format, for the AdMob side
  float fillRate = 0.9f;                       ///< 0..1, chance that a load fills
  float loadSeconds = 2.0f;                    ///< real seconds a load takes
  float initSeconds = 0.5f;                    ///< real seconds initialisation takes
  float interstitialSeconds = 5.0f;            ///< real seconds an interstitial / app-open ad runs
  float rewardedSeconds = 10.0f;               ///< real seconds a rewarded ad must be watched
  float bannerRetrySeconds = 30.0f;            ///< real seconds before an unfilled banner / MREC tries again
  /// The AdMob network's own fill and timings (the "admobNetwork" object of ads.json).
  AdNetworkTimings admobNetwork{0.9f, 2.5f, 0.5f, 5.0f, 10.0f, 30.0f};
  std::string admobCurrency = "USD";           ///< the currency code the AdMob network pays in
  std::string solarId;                         ///< the SolarEngine app key (never logged)
  std::string rateUsUrl;                       ///< the store page the settings panel's rate button opens
  std::string privacyUrl;                      ///< the privacy-policy page the settings panel opens
};

/// The settings key of a format in the unit tables ("interstitial", "mrec", ...).
const char* adFormatKey(AdFormat f);

/// Where a banner or MREC sits.
enum class AdViewPosition { BottomCenter, TopCenter };

/// The client interface the ad service drives (the MAX client on a phone).
class AdClient {
 public:
  virtual ~AdClient() = default;
  /// Starts initialisation with the SDK key; `onInitialized` runs (from the frame loop) once it
  /// is done. An empty key never initialises (one log line).
  virtual void initialize(const std::string& sdkKey, std::function<void()> onInitialized) = 0;
  /// True once initialisation finished.
  virtual bool isInitialized() const = 0;
  /// The settings: SDK key and ad-unit ids. Owned by the client.
  virtual const AdSettings& settings() const = 0;
  /// Whether the device has a network connection.
  virtual bool isNetworkReachable() const = 0;
  /// Sets the event handlers of a format, replacing the earlier ones (empty: none).
  virtual void setHandlers(AdFormat format, AdHandlers handlers) = 0;

  /// Starts loading a full-screen ad; ignored while that unit loads or holds a ready ad.
  virtual void loadAd(AdFormat format, const std::string& unit) = 0;
  /// True when the unit holds a loaded ad that can be shown now.
  virtual bool isAdReady(AdFormat format, const std::string& unit) const = 0;
  /// Shows the unit's loaded ad (display failed when none is ready or an ad is on screen).
  virtual void showAd(AdFormat format, const std::string& unit, const std::string& placement = "") = 0;

  /// Creates a banner or MREC view for the unit and starts loading it (a second call for the same
  /// unit does nothing). Views stay hidden until shown.
  virtual void createAdView(AdFormat format, const std::string& unit, AdViewPosition position) = 0;
  /// Shows a created view; it is drawn while shown and loaded.
  virtual void showAdView(AdFormat format, const std::string& unit) = 0;
  /// Hides a created view.
  virtual void hideAdView(AdFormat format, const std::string& unit) = 0;
  /// Destroys a created view (a later createAdView makes a fresh one); unknown views: nothing.
  virtual void destroyAdView(AdFormat format, const std::string& unit) = 0;
  /// True while a created view of the unit exists (a refused createAdView makes none).
  virtual bool hasAdView(AdFormat format, const std::string& unit) const = 0;
  /// Drops the unit's loaded ad, so the next load fetches a fresh one (a load under way goes on).
  virtual void discardAd(AdFormat format, const std::string& unit) = 0;
};

/// Which sandbox network a client stands for.
enum class AdNetwork { Max, Admob };

/// The MAX client of the current engine: its AdSandbox.
AdClient& maxClient();
/// The AdMob client of the current engine: its AdmobSandbox.
AdClient& admobClient();

/// The local ad network. An engine system: made on first use, one per engine, driven by the
/// frame loop (timers count unscaled time, events go out before Update).
class AdSandbox : public EngineSystem, public AdClient {
 public:
  /// The settings file's name inside the data folder.
  static constexpr const char* kFileName = "ads.json";

  /// The settings file read when a sandbox is made; empty (the default) keeps the settings in
  /// memory, with a fresh test key.
  static void setSettingsPath(const std::string& path);
  /// The settings file in use ("" for none).
  static const std::string& settingsPath();
  /// Headless runs: full-screen ads close by themselves after their length.
  static void setHeadless(bool headless);
  /// True in headless runs.
  static bool headless();
  /// Replaces the settings' fill rate for this run (0..1; outside is clamped with a log line);
  /// nullopt restores the file's.
  static void setFillOverride(std::optional<float> fill);
  /// The fill override in force, if any.
  static std::optional<float> fillOverride();
  /// Simulates losing (true) or regaining the network connection: loads fail meanwhile. Both
  /// networks share it (the OS layer's reachability, which --offline sets for a run).
  static void setOffline(bool offline);
  /// True while setOffline(true) is in force.
  static bool offline();
  /// Clears every static switch above (tests).
  static void resetStatics();

  /// Reads the settings file (creating it with defaults when missing). A malformed file gives one
  /// log line and the defaults; the file is left as it is.
  static AdSettings loadSettings(const std::string& path);

  /// Reads the settings (settingsPath) and seeds its draws from the run's seed: the MAX network.
  AdSandbox() : AdSandbox(AdNetwork::Max) {}
  ~AdSandbox() override;
  /// Before the UI system, so an overlay opened this frame is laid out with it.
  int order() const override { return 900; }
  /// Answers due loads, runs the ad on screen and sends the queued events.
  void beforeUpdate(float dt) override;

  // The client interface (see AdClient).

  void initialize(const std::string& sdkKey, std::function<void()> onInitialized) override;
  bool isInitialized() const override { return initialized_; }
  const AdSettings& settings() const override { return settings_; }
  bool isNetworkReachable() const override;
  void setHandlers(AdFormat format, AdHandlers handlers) override;
  void loadAd(AdFormat format, const std::string& unit) override;
  bool isAdReady(AdFormat format, const std::string& unit) const override;
  void showAd(AdFormat format, const std::string& unit, const std::string& placement = "") override;
  void createAdView(AdFormat format, const std::string& unit, AdViewPosition position) override;
  void showAdView(AdFormat format, const std::string& unit) override;
  void hideAdView(AdFormat format, const std::string& unit) override;
  void destroyAdView(AdFormat format, const std::string& unit) override;
  void discardAd(AdFormat format, const std::string& unit) override;

  /// Which network this sandbox stands for.
  AdNetwork network() const { return network_; }
  /// The network's own fill and timings (the MAX fields of the settings, or "admobNetwork").
  const AdNetworkTimings& timings() const { return timings_; }
  /// True while the unit's view is created and shown (drawn once it has loaded too).
  bool adViewShown(AdFormat format, const std::string& unit) const;
  bool hasAdView(AdFormat format, const std::string& unit) const override;
  /// True while a load of the unit is under way.
  bool isLoading(AdFormat format, const std::string& unit) const;

  /// The fill rate in force (the override, else the settings').
  float fillRate() const;
  /// True while a full-screen ad is on screen.
  bool showingFullScreen() const { return showing_.has_value(); }
  /// The format of the full-screen ad on screen (meaningful while showingFullScreen()).
  AdFormat showingFormat() const { return showing_ ? showing_->format : AdFormat::Interstitial; }
  /// Closes the full-screen ad on screen, as its close button does (early for a rewarded one:
  /// no reward).
  void closeShowingAd();
  /// The overlay's close button and countdown label; null while no overlay was made.
  Button* closeButton() const;
  Text* countdownLabel() const;
  /// The overlay's root object; null until the first full-screen ad.
  GameObject* overlay() const;
  /// True while the view of the format is on screen (created, shown and loaded).
  bool adViewVisible(AdFormat format) const;
  /// The strip object of a banner / MREC view; null until shown once.
  GameObject* adViewObject(AdFormat format) const;
  /// Unscaled times at which loads of the format were started, oldest first (tests, debug overlay).
  const std::vector<double>& loadStartTimes(AdFormat format) const { return loadStarts_[int(format)]; }
  /// Full-screen ads shown so far, by format.
  int shownCount(AdFormat format) const { return shownCount_[int(format)]; }

 protected:
  /// A sandbox for `network`: the AdMob one reads its own timings, serves the AdMob units, pays
  /// in micros of its currency and draws its own overlay.
  explicit AdSandbox(AdNetwork network);

 private:
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    bool loading = false;
    bool ready = false;
    double doneAt = 0;  // unscaled time the load answers
  };
  struct Showing {
    AdFormat format;
    std::string unit;
    std::string placement;
    double endsAt = 0;
    bool rewarded = false;  // the reward-received event went out
  };
  struct View {
    AdFormat format;
    std::string unit;
    AdViewPosition position = AdViewPosition::BottomCenter;
    bool shown = false;
    bool loaded = false;
    bool loading = false;
    bool paidThisLoad = false;
    double doneAt = 0;
    Ref<GameObject> strip;
  };

  void post(std::function<void()> event);
  AdInfo info(AdFormat format, const std::string& unit, const std::string& placement = "") const;
  AdInfo paidInfo(AdFormat format, const std::string& unit, const std::string& placement = "") const;
  bool knownUnit(AdFormat format, const std::string& unit) const;
  bool drawFill();
  void tickLoads(double now);
  void tickShowing(double now);
  void tickViews(double now);
  void startViewLoad(View& v, double now);
  void finishShow();
  void buildOverlay();
  void refreshOverlay(double now);
  void buildStrip(View& v);
  const AdHandlers& handlers(AdFormat f) const { return handlers_[int(f)]; }

  AdNetwork network_ = AdNetwork::Max;
  AdSettings settings_;
  AdNetworkTimings timings_;
  bool initialized_ = false;
  bool initPending_ = false;
  double initAt_ = 0;
  std::function<void()> onInitialized_;
  AdHandlers handlers_[kAdFormatCount];
  std::map<std::string, Unit> units_;  // full-screen units by id
  std::vector<View> views_;
  std::optional<Showing> showing_;
  std::vector<std::function<void()>> queue_;
  std::uint64_t rng_ = 0;
  std::vector<double> loadStarts_[kAdFormatCount];
  int shownCount_[kAdFormatCount] = {};
  Ref<GameObject> overlay_;
  Ref<Text> title_;
  Ref<Text> countdown_;
  Ref<Button> close_;
};

/// The second sandbox network, standing for Google AdMob beside MAX: the AdMob ad units of the
/// settings, its own fill rate and delays, its own overlay, revenue in micros with a currency.
class AdmobSandbox final : public AdSandbox {
 public:
  /// Reads the same settings file; its draws come from a stream of their own.
  AdmobSandbox() : AdSandbox(AdNetwork::Admob) {}
  /// Just after the MAX sandbox.
  int order() const override { return 901; }
};

}  // namespace flurry
