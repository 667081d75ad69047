/*
 * Wraps the platform's preference store in typed getters and setters, and keeps the table that
 * tells an outside writer which type a key takes. Per-item state passes through getIndexed and
 * setIndexed, which both take their key from indexedKey, so a read and a write of one item meet at
 * the same entry. Adding to a counter is a read, a saturated sum and a write. Between calls the
 * accessors keep only the last negative balance that was logged. A payment into a drop point is
 * the one change that hands several entries to the store in a single call.
 */
#include "state/my_player_prefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "items/player_profile.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace flurry {
namespace {

using Type = PrefEntry::Type;
using enum MyPlayerPrefs::Suffix;

// Every key the game stores and its type, so whatever writes the store from outside the game
// (the command line) can refuse a value the game would only read back as its default. A key
// added to the header belongs here too.
constexpr MyPlayerPrefs::StoredKey kStoredKeys[] = {
    {MyPlayerPrefs::selectedPlayer, Type::Int, None},
    {MyPlayerPrefs::ownPlayer, Type::Int, Index},
    {MyPlayerPrefs::ownCoins, Type::Int, None},
    {MyPlayerPrefs::ownColor, Type::Int, Index},
    {MyPlayerPrefs::carFillAmount, Type::Float, None},
    {MyPlayerPrefs::selectedLevelId, Type::Int, None},
    {MyPlayerPrefs::hurdlesLevelId, Type::Int, None},
    {MyPlayerPrefs::selectedLevelIddefeat, Type::Int, None},
    {MyPlayerPrefs::ownLevel, Type::Int, Index},
    {MyPlayerPrefs::sound, Type::Int, None},
    {MyPlayerPrefs::vfx, Type::Int, None},
    {MyPlayerPrefs::music, Type::Int, None},
    {MyPlayerPrefs::vib, Type::Int, None},
    {MyPlayerPrefs::tireAd, Type::Int, Index},
    {MyPlayerPrefs::PlayerFill, Type::Float, None},
    {MyPlayerPrefs::buypoint, Type::Int, Index},
    {MyPlayerPrefs::objectPoint, Type::Int, Index},
    {MyPlayerPrefs::buypointPurchaseAmount, Type::Int, Index},
    {MyPlayerPrefs::pathVal, Type::Int, Index},
    {MyPlayerPrefs::previousMode, Type::String, None},
    {MyPlayerPrefs::FirstTime, Type::String, None},
    {MyPlayerPrefs::HurdlePlayed, Type::Int, None},
    {MyPlayerPrefs::HurdleIntroduced, Type::Int, None},
    {MyPlayerPrefs::Tutorial, Type::Int, None},
    {MyPlayerPrefs::OnboardingDone, Type::Int, None},
    {MyPlayerPrefs::hurdleUnlock, Type::Int, Name},
    {MyPlayerPrefs::MusicSwitch, Type::String, None},
    {MyPlayerPrefs::SoundSwitch, Type::String, None},
    {MyPlayerPrefs::Shops, Type::Int, None},
    {MyPlayerPrefs::ShopObject, Type::Int, Index},
    {MyPlayerPrefs::CashProgress, Type::Int, Index},
    // Read outside this class: the listener volume (audio/sound_manager.cpp) and the old level
    // loader's build indices (state/levelloder.cpp).
    {"MasterVolume", Type::Float, None},
    {"level", Type::Int, None},
    {"THISLEVEL", Type::Int, None},
    // The remote configuration's active values, a JSON document (platform/remote_config.cpp).
    {"remoteConfigActive", Type::String, None},
    // The daily-rewards package's calendar (platform/daily_rewards.h).
    {"DailyRewardLastClaim", Type::String, None},
    {"DailyRewardDay", Type::Int, None},
};

// The index text indexedKey writes: decimal digits, after a '-' for a negative index.
bool isIndex(std::string_view s) {
  // One leading '-' at most is dropped, so "-3" passes while "-" and "--3" fail. The check is of
  // form, not range.
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  // std::all_of is true for an empty range, so without the emptiness test a bare "ownPlayer" would
  // pass as an indexed key.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Balances and counters saturate at the int range rather than wrapping: a reward loop that ran
// away must not turn a rich player broke.
int saturatedSum(int a, int64_t b) {
  // The sum is taken in 64 bits so that the clamp sees the true value: 2147483000 + 1000 gives
  // 2147484000, which is then stored as 2147483647. Added as ints, it would overflow before it
  // could be clamped.
  int64_t sum = int64_t{a} + b;
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

// The default is handed on to the store, so a caller can pass a number other than 0 to tell an
// entry never written from a stored 0.
int getIndexed(const char* key, int index, int defaultValue = 0) {
  return PlayerPrefs::GetInt(MyPlayerPrefs::indexedKey(key, index), defaultValue);
}

void setIndexed(const char* key, int index, int value) {
  PlayerPrefs::SetInt(MyPlayerPrefs::indexedKey(key, index), value);
}

}  // namespace

// Scans the table in order and returns the type of the first row that fits. Rows are compared by
// key text, not by member name: "PlayerEarning" is found, but "ownCoins" is not.
std::optional<PrefEntry::Type> MyPlayerPrefs::storedType(std::string_view key) {
  for (const StoredKey& k : kStoredKeys) {
    std::string_view text = k.key;
    // An Index row takes digits only after its text, which keeps keys with a common start apart:
    // "buypointPurchaseAmount3" starts with "buypoint", but "PurchaseAmount3" is no index, so the
    // scan goes on to the row of its own. A Name row takes whatever follows, as long as something
    // does.
    const bool matches = k.suffix == None    ? key == text
                         : k.suffix == Index ? key.starts_with(text) && isIndex(key.substr(text.size()))
                                             : key.starts_with(text) && key.size() > text.size();
    if (matches) return k.type;
  }
  return std::nullopt;
}

// isIndex accepts exactly this form of number, sign included. If the format here changes, isIndex
// must follow, or storedType will no longer recognise the keys these accessors write.
std::string MyPlayerPrefs::indexedKey(const char* key, int index) {
  return std::string(key) + std::to_string(index);
}

std::string MyPlayerPrefs::namedKey(const char* key, const std::string& name) { return std::string(key) + name; }

int MyPlayerPrefs::getCoins() {
  // A balance below zero is kept (spending is checked before it is made, so only an old or
  // edited save holds one), but said once per value.
  static int reported = 0;
  const int coins = PlayerPrefs::GetInt(ownCoins);
  // The remembered value starts at 0, which is not negative, so the first negative balance is
  // logged. Only the latest one is remembered: reads of -5, -5, -7 and -5 log three lines.
  if (coins < 0 && coins != reported) {
    Log::error("coins: the stored balance is " + std::to_string(coins) + ", below zero; kept as it is");
    reported = coins;
  }
  return coins;
}
void MyPlayerPrefs::setCoins(int coins) { PlayerPrefs::SetInt(ownCoins, coins); }
void MyPlayerPrefs::addCoins(int coins) { setCoins(saturatedSum(getCoins(), coins)); }
// The amount is widened before it is negated, because the lowest int has no positive counterpart
// in 32 bits. Nothing stops at zero here: taking 50 from 30 stores -20.
void MyPlayerPrefs::subCoins(int coins) { setCoins(saturatedSum(getCoins(), -int64_t{coins})); }
// A balance equal to the price is enough. A negative balance fails even at a price of 0.
bool MyPlayerPrefs::canBuyItem(int itemPrice) { return getCoins() >= itemPrice; }

// The clamped index is returned but not written back, so the stored value stays as it was and each
// call logs again while it is out of range. With a roster of 4, a stored 9 gives 3 and a stored -2
// gives 0.
int MyPlayerPrefs::getSelectedPlayer() {
  const int stored = PlayerPrefs::GetInt(selectedPlayer);
  const int count = int(PlayerProfile::shipped()->playerData.size());
  // std::clamp needs an upper bound no lower than the lower one. An empty roster would make it -1,
  // so it is held at 0, and the result is then 0 although no such character exists.
  const int id = std::clamp(stored, 0, std::max(0, count - 1));
  if (id != stored)
    Log::error("selected character " + std::to_string(stored) + " is not in the roster of " + std::to_string(count) +
               "; using character " + std::to_string(id));
  return id;
}
// Stored as given; the range is applied when getSelectedPlayer reads it.
void MyPlayerPrefs::setSelectedPlayer(int PlayerId) { PlayerPrefs::SetInt(selectedPlayer, PlayerId); }
int MyPlayerPrefs::getOwnPlayer(int PlayerId) { return getIndexed(ownPlayer, PlayerId); }
void MyPlayerPrefs::setOwnPlayer(int PlayerId, int val) { setIndexed(ownPlayer, PlayerId, val); }

int MyPlayerPrefs::getOwnColor(int carId) { return getIndexed(ownColor, carId); }
void MyPlayerPrefs::setOwnColor(int carId, int carColor) { setIndexed(ownColor, carId, carColor); }

int MyPlayerPrefs::getSelectedLevel() { return PlayerPrefs::GetInt(selectedLevelId); }
void MyPlayerPrefs::setSelectedLevel(int levelId) { PlayerPrefs::SetInt(selectedLevelId, levelId); }
int MyPlayerPrefs::getHurdlesLevel() { return PlayerPrefs::GetInt(hurdlesLevelId); }
void MyPlayerPrefs::setHurdlesLevel(int levelId) { PlayerPrefs::SetInt(hurdlesLevelId, levelId); }
int MyPlayerPrefs::getSelectedLeveldefeat() { return PlayerPrefs::GetInt(selectedLevelIddefeat); }
void MyPlayerPrefs::setSelectedLeveldefeat(int levelId) {
  PlayerPrefs::SetInt(selectedLevelIddefeat, levelId);
}
void MyPlayerPrefs::setOwnLevel(int levelID, int val) { setIndexed(ownLevel, levelID, val); }
int MyPlayerPrefs::getOwnLevel(int levelID) { return getIndexed(ownLevel, levelID); }
// The flag belongs to the name's exact text, so a renamed level reads as never unlocked.
int MyPlayerPrefs::getHurdleUnlock(const std::string& name) { return PlayerPrefs::GetInt(namedKey(hurdleUnlock, name)); }
void MyPlayerPrefs::setHurdleUnlock(const std::string& name, int val) {
  PlayerPrefs::SetInt(namedKey(hurdleUnlock, name), val);
}

float MyPlayerPrefs::getCarFillAmountAdd() { return PlayerPrefs::GetFloat(carFillAmount); }
void MyPlayerPrefs::setCarFillAmount(float amount) { PlayerPrefs::SetFloat(carFillAmount, amount); }
// Two calls fill an empty meter, 0 to 0.5 to 1, and further calls leave it at 1 until
// setCarFillAmount lowers it. That setter does not clamp.
void MyPlayerPrefs::addCarFillAmount() {
  setCarFillAmount(std::clamp(getCarFillAmountAdd() + 0.5f, 0.0f, 1.0f));
}
float MyPlayerPrefs::getPlayerFill() { return PlayerPrefs::GetFloat(PlayerFill); }
void MyPlayerPrefs::setPlayerFill(float fill) { PlayerPrefs::SetFloat(PlayerFill, fill); }

int MyPlayerPrefs::getTireAd(int id) { return getIndexed(tireAd, id); }
void MyPlayerPrefs::setTireAd(int id, int val) { setIndexed(tireAd, id, val); }
void MyPlayerPrefs::addTireAd(int id, int val) { setTireAd(id, saturatedSum(getTireAd(id), val)); }

// The default of 1 in this and the next three getters is what turns the switches on in a fresh
// save, where nothing is stored yet.
int MyPlayerPrefs::getSound() { return PlayerPrefs::GetInt(sound, 1); }
void MyPlayerPrefs::setSound(int val) { PlayerPrefs::SetInt(sound, val); }
int MyPlayerPrefs::getVFX() { return PlayerPrefs::GetInt(vfx, 1); }
void MyPlayerPrefs::setVFX(int val) { PlayerPrefs::SetInt(vfx, val); }
int MyPlayerPrefs::getMusic() { return PlayerPrefs::GetInt(music, 1); }
void MyPlayerPrefs::setMusic(int val) { PlayerPrefs::SetInt(music, val); }
int MyPlayerPrefs::getVib() { return PlayerPrefs::GetInt(vib, 1); }
void MyPlayerPrefs::setVib(int val) { PlayerPrefs::SetInt(vib, val); }

int MyPlayerPrefs::getBuyPointState(int id) { return getIndexed(buypoint, id); }
void MyPlayerPrefs::setBuyPointState(int id, int val) { setIndexed(buypoint, id, val); }
int MyPlayerPrefs::getBuyPurchaseState(int butPointId, int defaultVal) {
  return getIndexed(buypointPurchaseAmount, butPointId, defaultVal);
}
void MyPlayerPrefs::setBuyPurchaseState(int butPointId, int val) {
  setIndexed(buypointPurchaseAmount, butPointId, val);
}
int MyPlayerPrefs::getObjectState(int id) { return getIndexed(objectPoint, id); }
void MyPlayerPrefs::setObjectState(int id, int val) { setIndexed(objectPoint, id, val); }
int MyPlayerPrefs::getPathVal(int pathId) { return getIndexed(pathVal, pathId); }
void MyPlayerPrefs::setPathVal(int pathId, int val) { setIndexed(pathVal, pathId, val); }

int MyPlayerPrefs::getShops() { return PlayerPrefs::GetInt(Shops); }
int MyPlayerPrefs::getShopObject(int globalIndex) { return getIndexed(ShopObject, globalIndex); }
std::string MyPlayerPrefs::cashProgressKey(int dropIndex, int offset) {
  return indexedKey(CashProgress, dropIndex) + std::to_string(offset);
}
int MyPlayerPrefs::getCashProgress(int dropIndex, int offset) { return PlayerPrefs::GetInt(cashProgressKey(dropIndex, offset)); }
void MyPlayerPrefs::setCashProgress(int dropIndex, int offset, int coins) {
  PlayerPrefs::SetInt(cashProgressKey(dropIndex, offset), coins);
}
// The coins and paidIn arguments are new totals, not amounts to add, and they are stored without
// saturation or a balance check, so the caller works them out first.
bool MyPlayerPrefs::savePayment(int coins, int dropIndex, int offset, int paidIn, bool paidOff) {
  std::vector<std::pair<std::string, int>> entries{{ownCoins, coins}, {cashProgressKey(dropIndex, offset), paidIn}};
  // The flag's key uses the sum of the two numbers, the global index getShopObject expects, while
  // the progress key joins their digits: drop 2 at offset 10 writes "ShopObject12" and
  // "CashProgress210". A part payment leaves the flag entry out, so a stored flag is not touched.
  if (paidOff) entries.emplace_back(indexedKey(ShopObject, dropIndex + offset), 1);
  return PlayerPrefs::SetInts(entries);
}

}  // namespace flurry
