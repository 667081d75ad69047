#pragma once
// The game hub: the shared data (level catalogue, item lists), the panels every screen may pop
// (not enough coins, no ad available, the free-coins and skip-level offers, the ad curtains),
// and the two small ad routines used across the game: the gameplay interstitial behind its
// curtain, and the rewarded offer that remembers the caller's reward and grants it when the
// video has been watched.
#include <functional>
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace flurry {

class CanvasGroup;
class ColorProfile;
class GameObject;
class Image;
class LevelsNumberManager;
class PlayerProfile;
class RoadTextureProfile;
class SkyBoxProfile;
class TrailProfile;
class Transform;

class GameManager : public Component {
 public:
  /// The live hub; a second one made while it lives removes its own object.
  static inline Ref<GameManager> instance;

  /// Local y, canvas units, where a sliding panel's body waits off screen.
  static constexpr float kPanelOffY = 4000.0f;
  /// Seconds of real time a sliding panel takes to come in or go out.
  static constexpr float kSlideSeconds = 0.4f;
  /// Toast shown whenever a reward is granted.
  static constexpr const char* kRewardGranted = "Reward Granted!";

  // Panels (set by the hub builder; any of them may be missing, which skips its step).
  /// "Not enough coins" panel.
  Ref<GameObject> notEnoughCoins;
  /// "No ad available" notice; pops in and fades out by itself.
  Ref<CanvasGroup> adNotAvailable;
  /// Free-coins offer: the full-screen group and its sliding body.
  Ref<CanvasGroup> adPanelParent;
  Ref<Transform> adPanel;
  /// Skip-level offer: the full-screen group and its sliding body.
  Ref<CanvasGroup> skipAdPanelParent;
  Ref<Transform> skipAdPanel;
  /// Curtain shown around a gameplay interstitial.
  Ref<GameObject> adLoadingPanel;
  /// Curtain shown while a rewarded video is asked for.
  Ref<GameObject> watchAdLoadingPanel;
  /// Authored beside the others; nothing shows them.
  Ref<GameObject> unlockItemPanel;
  Ref<Image> unlockItemImage;

  // Shared data. Non-null ones default to the shipped lists when the hub wakes.
  /// The level catalogue.
  std::shared_ptr<const LevelsNumberManager> levelNumberManager;
  /// The character list.
  std::shared_ptr<const PlayerProfile> playerProfile;
  /// The colour list.
  std::shared_ptr<const ColorProfile> colorProfile;
  /// Trail, sky and road lists; nothing reads them yet (null unless a builder sets them).
  std::shared_ptr<const TrailProfile> trailProfile;
  std::shared_ptr<const SkyBoxProfile> skyBoxProfile;
  std::shared_ptr<const RoadTextureProfile> roadTextureProfile;

  /// The reward of the last rewarded offer; kept (and run again by each callRewardFunc) until
  /// the next offer replaces it.
  std::function<void()> rewardAd;

  /// Refreshes the on-screen coin counter after the hub changes the coins (the race scene sets
  /// it to its counter's refresh; unset refreshes nothing).
  std::function<void()> onCoinsChanged;
  /// What a granted level skip does besides closing its panel (the race scene sets it to its
  /// next-level step; unset: nothing more).
  std::function<void()> onLevelSkipped;

  /// Becomes instance, or removes its own object when a live hub exists; either way level 0
  /// counts as reached. Fills in the shipped lists where none are set.
  void Awake() override;

  /// Shows the not-enough-coins panel.
  void showNotEnoughCoins();
  /// Hides the not-enough-coins panel.
  void closeNotEnoughPanel();
  /// Pops the "no ad available" notice: grows in over 0.5 s, fades out 2 s later.
  void showAdNotAvailable();

  /// Slides the free-coins offer in.
  void showAdPanel();
  /// Slides the free-coins offer out, from wherever it is.
  void closeAdPanel();
  /// The free-coins reward: adds `coins`, refreshes the counter, closes the offer.
  void giveFreeCoinsReward(int coins);

  /// Slides the skip-level offer in.
  void showSkipLevelAdPanel();
  /// Slides the skip-level offer out, from wherever it is.
  void closeSkipLevelAdPanel();
  /// The skip-level offer's watch button: a rewarded offer of giveSkipLevelReward.
  void skipAdButtonCalled();
  /// The skip-level reward: closes the offer, then onLevelSkipped.
  void giveSkipLevelReward();

  /// Starts gameplayAd.
  void ShowGamePlayInterstitial();
  /// Starts gameplayRewardAd(toCall).
  void ShowRewardedAd(std::function<void()> toCall);
  /// Runs rewardAd when one is set (with the "Reward Granted!" toast); otherwise nothing.
  void callRewardFunc();

  /// Plays the button sound "b".
  void buttonClicked();
  /// Kept for the shop's unlock notice; shows nothing.
  void unlockItem(const std::string& unlock, bool isTrail);

  /// The gameplay interstitial behind its curtain (real time): a frame, curtain on, 0.5 s, the
  /// interstitial, 0.1 s, curtain off.
  Routine gameplayAd();
  /// The rewarded offer (real time): remembers `toCall` as rewardAd; with ads switched off
  /// remotely or no ad service it grants at once; otherwise curtain on, and after 0.5 s it asks
  /// the ad service for a video that grants through callRewardFunc once watched; 0.1 s later
  /// the curtain goes.
  Routine gameplayRewardAd(std::function<void()> toCall);

 private:
  void slideIn(CanvasGroup* parent, Transform* body);
  void slideOut(CanvasGroup* parent, Transform* body);
  static void playSound(const char* name);
};

}  // namespace flurry
