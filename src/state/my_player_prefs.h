#pragma once
// The names of the saved game state and the small typed accessors over the preference store.
// Every key the game writes is named here; nothing is cached, each setter writes through at
// once, and a key never written reads as the accessor's default. Indexed keys are the key text
// followed directly by the decimal index ("ownPlayer" + 3 is "ownPlayer3"); named keys are the
// key text followed by a name ("Hurdle_" + "Frost Bite").
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs.h"

namespace flurry {

class MyPlayerPrefs {
 public:
  MyPlayerPrefs() = delete;

  // Stored keys, in the order the saved state lists them.
  static constexpr const char* selectedPlayer = "selectedPlayer";  ///< int, racing character
  static constexpr const char* ownPlayer = "ownPlayer";            ///< + character: int, 1 owned
  static constexpr const char* ownCoins = "PlayerEarning";         ///< int, the coin balance
  static constexpr const char* ownColor = "ownColor";              ///< + colour: int, 1 owned
  static constexpr const char* carFillAmount = "carFillAmount";    ///< float 0..1, reward meter
  static constexpr const char* selectedLevelId = "selectedLevelId";  ///< int, main level from 0
  static constexpr const char* hurdlesLevelId = "hurdlesLevelId";    ///< int, Hurdles level
  static constexpr const char* selectedLevelIddefeat = "selectedLevelIddefeat";  ///< int 0..5
  static constexpr const char* ownLevel = "ownLevel";  ///< + level: int, 1 reached
  static constexpr const char* sound = "sound";        ///< int switch, default 1 (on)
  static constexpr const char* vfx = "vfx";            ///< int switch, default 1 (on)
  static constexpr const char* music = "music";        ///< int switch, default 1 (on)
  static constexpr const char* vib = "vib";            ///< int switch, default 1 (on)
  static constexpr const char* tireAd = "tireAd";      ///< + character: int, ads watched
  static constexpr const char* PlayerFill = "PlayerFill";  ///< float 0..1, unlock meter
  static constexpr const char* buypoint = "buypoint";  ///< + path: int 0 hidden, 1 offer, 2 paid
  static constexpr const char* objectPoint = "objectPoint";  ///< + path: int 0 boarded, 1 open
  static constexpr const char* buypointPurchaseAmount =
      "buypointPurchaseAmount";                      ///< + path: int, batteries paid in so far
  static constexpr const char* pathVal = "pathVal";  ///< + path: int, Gold Rush path state
  static constexpr const char* previousMode = "Previous Level";  ///< string, pending mode
  static constexpr const char* FirstTime = "FirstTime";  ///< string "true"; only presence counts
  static constexpr const char* HurdlePlayed = "HurdlePlayed";          ///< int, 1 once played
  static constexpr const char* HurdleIntroduced = "HurdleIntroduced";  ///< int, 1 once shown
  static constexpr const char* Tutorial = "Tutorial";  ///< int, 1 once the tutorial is won
  /// int, 1 once the first main level is won: the first races' hints never show again.
  static constexpr const char* OnboardingDone = "OnboardingDone";
  static constexpr const char* hurdleUnlock = "Hurdle_";  ///< + Hurdles level name: int, 1 open
  static constexpr const char* MusicSwitch = "Music";  ///< string "true" / "false": the settings' music
  static constexpr const char* SoundSwitch = "Sound";  ///< string "true" / "false": the settings' sound
  static constexpr const char* Shops = "Shops";  ///< int, the lobby's active shop (nothing writes it)
  static constexpr const char* ShopObject = "ShopObject";  ///< + lobby drop point (global): int, 1 paid
  static constexpr const char* CashProgress = "CashProgress";  ///< + drop point + shop offset: int, coins paid in

  // Shared constants that are not stored keys.
  static constexpr const char* goldMode = "Gold Level";        ///< previousMode: Gold Rush offer
  static constexpr const char* bossMode = "Boss Level";        ///< previousMode: Boss offer
  static constexpr const char* monsterMode = "Monster Level";  ///< previousMode: monster offer
  static constexpr const char* gameplay = "GamePlay";  ///< race scene, also the main menu
  static constexpr const char* playerTag = "Player";   ///< object tag of the player
  static constexpr const char* State = "State";  ///< int animator parameter of the gold runner
  static constexpr int idle = 0;                 ///< State value: standing
  static constexpr int run = 1;                  ///< State value: running
  static constexpr int fall = 2;                 ///< State value: falling

  /// What follows a stored key's text in the store.
  enum class Suffix {
    None,   ///< nothing: the key is the text
    Index,  ///< a decimal index ("ownPlayer3")
    Name,   ///< any non-empty name ("Hurdle_Frost Bite")
  };
  /// A stored key with the one type the game reads and writes it as.
  struct StoredKey {
    const char* key;       ///< the key, or the text before its index or name
    PrefEntry::Type type;  ///< the type of every read and write of it
    Suffix suffix;         ///< what follows the text
  };
  /// The type the game stores `key` as (the table beside these accessors, which also names the
  /// few keys read elsewhere), or nullopt for a key the game never stores.
  static std::optional<PrefEntry::Type> storedType(std::string_view key);

  /// Indexed key: `key` followed directly by the decimal `index`.
  static std::string indexedKey(const char* key, int index);
  /// Named key: `key` followed directly by `name`.
  static std::string namedKey(const char* key, const std::string& name);

  // Coins.
  /// Coin balance. A negative one is kept as it is, with one log line per value.
  static int getCoins();
  /// Stores the coin balance.
  static void setCoins(int coins);
  /// Adds to the coin balance.
  static void addCoins(int coins);
  /// Takes from the coin balance; it may go negative, so callers test canBuyItem first.
  static void subCoins(int coins);
  /// True when the balance is at least `itemPrice`.
  static bool canBuyItem(int itemPrice);

  // Character.
  /// Index of the character the player races with; a stored index outside the roster is
  /// clamped into it with one log line.
  static int getSelectedPlayer();
  /// Stores the racing character's index.
  static void setSelectedPlayer(int PlayerId);
  /// 1 when character `PlayerId` is owned, else 0.
  static int getOwnPlayer(int PlayerId);
  /// Stores the ownership of character `PlayerId`.
  static void setOwnPlayer(int PlayerId, int val);

  // Colour.
  /// 1 when colour `carId` (index in the colour list) is owned, else 0.
  static int getOwnColor(int carId);
  /// Stores the ownership of colour `carId`.
  static void setOwnColor(int carId, int carColor);

  // Levels.
  /// Current main level index, from 0 (shown to the player as this + 1).
  static int getSelectedLevel();
  /// Stores the current main level index.
  static void setSelectedLevel(int levelId);
  /// Index of the Hurdles level to play.
  static int getHurdlesLevel();
  /// Stores the Hurdles level index.
  static void setHurdlesLevel(int levelId);
  /// Boss-mode win counter, 0 to 5.
  static int getSelectedLeveldefeat();
  /// Stores the Boss-mode win counter.
  static void setSelectedLeveldefeat(int levelId);
  /// Marks main level `levelID` reached (1) or not.
  static void setOwnLevel(int levelID, int val);
  /// 1 when main level `levelID` has been reached.
  static int getOwnLevel(int levelID);
  /// 1 when the Hurdles level named `name` is open (free or bought), else 0.
  static int getHurdleUnlock(const std::string& name);
  /// Stores whether the Hurdles level named `name` is open.
  static void setHurdleUnlock(const std::string& name, int val);

  // Meters.
  /// Character reward meter, 0 to 1.
  static float getCarFillAmountAdd();
  /// Stores the character reward meter.
  static void setCarFillAmount(float amount);
  /// Adds half a meter and stores the result clamped to 0..1.
  static void addCarFillAmount();
  /// Character unlock meter, 0 to 1.
  static float getPlayerFill();
  /// Stores the character unlock meter.
  static void setPlayerFill(float fill);

  // Character ad counter.
  /// Rewarded ads watched towards character `id`.
  static int getTireAd(int id);
  /// Stores the ad count of character `id`.
  static void setTireAd(int id, int val);
  /// Adds `val` to the ad count of character `id`.
  static void addTireAd(int id, int val);

  // Switches: 1 on (the default), 0 off.
  /// Sound-effects switch.
  static int getSound();
  /// Stores the sound-effects switch.
  static void setSound(int val);
  /// Effects switch.
  static int getVFX();
  /// Stores the effects switch.
  static void setVFX(int val);
  /// Music switch.
  static int getMusic();
  /// Stores the music switch.
  static void setMusic(int val);
  /// Vibration switch.
  static int getVib();
  /// Stores the vibration switch.
  static void setVib(int val);

  // Lobby.
  /// Index of the lobby's active shop.
  static int getShops();
  /// 1 once the drop point with global index `globalIndex` (its index plus its shop's offset) is paid.
  static int getShopObject(int globalIndex);
  /// "CashProgress" followed by the drop point's index and its shop's offset, in decimal, with no
  /// separator between them.
  static std::string cashProgressKey(int dropIndex, int offset);
  /// Coins paid into drop point `dropIndex` of the shop with offset `offset`.
  static int getCashProgress(int dropIndex, int offset);
  /// Stores the coins paid into a drop point.
  static void setCashProgress(int dropIndex, int offset, int coins);
  /// One payment into a drop point, in one transaction: the new coin balance, the coins paid in
  /// so far and, once it is paid off, its paid flag. False (nothing saved) when the store refused.
  static bool savePayment(int coins, int dropIndex, int offset, int paidIn, bool paidOff);

  // Gold Rush, each indexed by the path number.
  /// Buy point state: 0 hidden, 1 on offer, 2 paid.
  static int getBuyPointState(int id);
  /// Stores a buy point state.
  static void setBuyPointState(int id, int val);
  /// Batteries paid in at buy point `butPointId`, or `defaultVal` when none stored yet.
  static int getBuyPurchaseState(int butPointId, int defaultVal);
  /// Stores the batteries paid in at a buy point.
  static void setBuyPurchaseState(int butPointId, int val);
  /// Door state: 0 boarded, 1 unlocked.
  static int getObjectState(int id);
  /// Stores a door state.
  static void setObjectState(int id, int val);
  /// State of Gold Rush path `pathId`.
  static int getPathVal(int pathId);
  /// Stores the state of path `pathId`.
  static void setPathVal(int pathId, int val);
};

}  // namespace flurry
