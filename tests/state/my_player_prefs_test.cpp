/*
 * Exercises the typed accessors that sit on top of the PlayerPrefs key store: their defaults,
 * limits, error lines, key names and persistence. The fixture opens a temporary store before each
 * test, so every case starts without saved entries. Values are usually written through a setter
 * and read back through its getter, but some checks go to PlayerPrefs directly to pin down what is
 * really stored. Out-of-range values are handled on reading, so the stored entry can differ from
 * what a getter returns.
 */
#include "state/my_player_prefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "items/player_profile.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/temp_prefs_fixture.h"

using namespace flurry;

namespace {

// The base SetUp() has to run before the open, as it supplies the file path.
class MyPlayerPrefsTest : public test::TempPrefsFixture {
 protected:
  void SetUp() override {
    test::TempPrefsFixture::SetUp();
    ASSERT_TRUE(PlayerPrefs::open(file));
  }
};

TEST_F(MyPlayerPrefsTest, FreshStoreReadsEachAccessorsDefault) {
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 0);
  EXPECT_EQ(MyPlayerPrefs::getSelectedLevel(), 0);
  EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(0), 0);
  EXPECT_EQ(MyPlayerPrefs::getCarFillAmountAdd(), 0.0f);
  EXPECT_EQ(MyPlayerPrefs::getSound(), 1);
  EXPECT_EQ(MyPlayerPrefs::getVFX(), 1);
  EXPECT_EQ(MyPlayerPrefs::getMusic(), 1);
  EXPECT_EQ(MyPlayerPrefs::getVib(), 1);
  // The second argument is the value to return when nothing is stored for that index.
  EXPECT_EQ(MyPlayerPrefs::getBuyPurchaseState(4, 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString(MyPlayerPrefs::previousMode), "");
  EXPECT_TRUE(PlayerPrefs::entries().empty()) << "reading must not write defaults";

  // A stored zero must not be taken for a missing entry: it has to win over the default of 7 here
  // and over the default of 1 for sound.
  MyPlayerPrefs::setBuyPurchaseState(4, 0);
  MyPlayerPrefs::setSound(0);
  EXPECT_EQ(MyPlayerPrefs::getBuyPurchaseState(4, 7), 0);
  EXPECT_EQ(MyPlayerPrefs::getSound(), 0);
}

TEST_F(MyPlayerPrefsTest, CarFillMeterAddsHalfAndStaysWithinZeroToOne) {
  struct Case {
    float start, expected;
  };
  // Each call adds 0.5 and then clamps: 0.75 becomes 1.25 and is cut to 1, while -0.8 becomes -0.3
  // and is raised to 0. Exact comparison works because 0, 0.5 and 1 have exact float values.
  for (Case c : {Case{0.0f, 0.5f}, Case{0.75f, 1.0f}, Case{1.0f, 1.0f}, Case{-0.8f, 0.0f}}) {
    SCOPED_TRACE(c.start);
    MyPlayerPrefs::setCarFillAmount(c.start);
    MyPlayerPrefs::addCarFillAmount();
    EXPECT_EQ(MyPlayerPrefs::getCarFillAmountAdd(), c.expected);
  }
}

TEST_F(MyPlayerPrefsTest, CoinsGoNegativeAndSaturateInsteadOfWrapping) {
  MyPlayerPrefs::setCoins(100);
  MyPlayerPrefs::subCoins(150);
  EXPECT_EQ(MyPlayerPrefs::getCoins(), -50);
  // From -50, adding 1050 gives 1000, so the debt is paid off first. The raw key is read to show
  // that the balance lives under that entry.
  MyPlayerPrefs::addCoins(1050);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 1000);

  struct Case {
    int balance, price;
    bool canBuy;
  };
  // Having exactly the price is enough. With a balance of -10 even an item costing 0 is refused,
  // because the balance is still below the price.
  for (Case c : {Case{500, 500, true}, Case{499, 500, false}, Case{501, 500, true},
                 Case{-10, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.balance << " for " << c.price);
    MyPlayerPrefs::setCoins(c.balance);
    EXPECT_EQ(MyPlayerPrefs::canBuyItem(c.price), c.canBuy);
  }

  // Five below the limit, adding 1000 would overflow a signed int, which C++ leaves undefined, so
  // the sum has to stop at the maximum. The subtraction below mirrors this at the minimum.
  MyPlayerPrefs::setCoins(std::numeric_limits<int>::max() - 5);
  MyPlayerPrefs::addCoins(1000);
  EXPECT_EQ(MyPlayerPrefs::getCoins(), std::numeric_limits<int>::max());
  MyPlayerPrefs::setCoins(std::numeric_limits<int>::min() + 5);
  MyPlayerPrefs::subCoins(1000);
  EXPECT_EQ(MyPlayerPrefs::getCoins(), std::numeric_limits<int>::min());
}

TEST_F(MyPlayerPrefsTest, ASelectedCharacterOutsideTheRosterIsClampedWithOneLine) {
  // Taken from the shipped roster so that the limits follow its size. Valid indices run from 0 to
  // count - 1; a stored count or 1000000 is read as the last character and -1 as the first.
  const int count = int(PlayerProfile::shipped()->playerData.size());
  struct Case {
    int stored, used;
  } cases[] = {{0, 0}, {count - 1, count - 1}, {count, count - 1}, {1000000, count - 1}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    MyPlayerPrefs::setSelectedPlayer(c.stored);
    // Read after the setter, so the difference covers only what the getter logs.
    const int before = Log::errorCount();
    EXPECT_EQ(MyPlayerPrefs::getSelectedPlayer(), c.used);
    EXPECT_EQ(Log::errorCount(), before + (c.used != c.stored ? 1 : 0));
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::selectedPlayer), c.stored) << "the saved value is not written over";
  }
}

// The design lets a balance go below zero; a stored one is kept, and said once per value.
TEST_F(MyPlayerPrefsTest, ANegativeBalanceIsKeptAndSaidOncePerValue) {
  // Read before the balance is set, so the one line is counted whether the setter or the first
  // getter reports it. The two further reads must add nothing.
  const int before = Log::errorCount();
  MyPlayerPrefs::setCoins(-77);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(MyPlayerPrefs::getCoins(), -77);
  EXPECT_EQ(Log::errorCount(), before + 1);
  EXPECT_NE(Log::last(LogLevel::Error).find("-77"), std::string::npos);
  // This makes -78, a value not yet reported, so a second line is due. The balance of 5 set
  // afterwards is not negative and leaves the count alone.
  MyPlayerPrefs::subCoins(1);
  EXPECT_EQ(MyPlayerPrefs::getCoins(), -78);
  EXPECT_EQ(Log::errorCount(), before + 2);
  MyPlayerPrefs::setCoins(5);
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 5);
  EXPECT_EQ(Log::errorCount(), before + 2);
}

// The stored key names are the save format: a renamed key would lose every player's progress.
TEST_F(MyPlayerPrefsTest, SettersWriteTheKeysTheSavedStateNames) {
  struct Case {
    std::function<void()> set;
    const char* key;
  };
  // Indexed setters put the number straight after the key text, so index 3 gives ownPlayer3, and a
  // hurdle's name is appended as it is, space included.
  const std::vector<Case> cases = {
      {[] { MyPlayerPrefs::setCoins(1); }, "PlayerEarning"},
      {[] { MyPlayerPrefs::setSelectedPlayer(1); }, "selectedPlayer"},
      {[] { MyPlayerPrefs::setOwnPlayer(3, 1); }, "ownPlayer3"},
      {[] { MyPlayerPrefs::setOwnColor(12, 1); }, "ownColor12"},
      {[] { MyPlayerPrefs::setCarFillAmount(0.5f); }, "carFillAmount"},
      {[] { MyPlayerPrefs::setSelectedLevel(1); }, "selectedLevelId"},
      {[] { MyPlayerPrefs::setHurdlesLevel(1); }, "hurdlesLevelId"},
      {[] { MyPlayerPrefs::setSelectedLeveldefeat(1); }, "selectedLevelIddefeat"},
      {[] { MyPlayerPrefs::setOwnLevel(0, 1); }, "ownLevel0"},
      {[] { MyPlayerPrefs::setSound(0); }, "sound"},
      {[] { MyPlayerPrefs::setVFX(0); }, "vfx"},
      {[] { MyPlayerPrefs::setMusic(0); }, "music"},
      {[] { MyPlayerPrefs::setVib(0); }, "vib"},
      {[] { MyPlayerPrefs::addTireAd(5, 1); }, "tireAd5"},
      {[] { MyPlayerPrefs::setPlayerFill(0.5f); }, "PlayerFill"},
      {[] { MyPlayerPrefs::setBuyPointState(2, 1); }, "buypoint2"},
      {[] { MyPlayerPrefs::setObjectState(2, 1); }, "objectPoint2"},
      {[] { MyPlayerPrefs::setBuyPurchaseState(2, 9); }, "buypointPurchaseAmount2"},
      {[] { MyPlayerPrefs::setPathVal(2, 1); }, "pathVal2"},
      {[] { MyPlayerPrefs::setHurdleUnlock("Frost Bite", 1); }, "Hurdle_Frost Bite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The store is emptied before each setter so that exactly one entry may remain. A setter that
    // wrote a second key would fail the size check even if its own key were right.
    PlayerPrefs::deleteAll();
    c.set();
    auto entries = PlayerPrefs::entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, c.key);
  }
  EXPECT_STREQ(MyPlayerPrefs::previousMode, "Previous Level");
  EXPECT_STREQ(MyPlayerPrefs::ownCoins, "PlayerEarning");
}

// The key table tells a stored key by its text and what may follow it: nothing, an index or a name.
TEST(MyPlayerPrefsKeys, TheTableKnowsPlainIndexedAndNamedKeys) {
  using T = PrefEntry::Type;
  struct Case {
    const char* key;
    std::optional<T> type;
  };
  // ownPlayer needs a numeric index, so the bare key and ownPlayerX are unknown. Hurdle_ needs a
  // name after it, whereas HurdlePlayed is a plain key of its own and must not be mistaken for a
  // named one.
  const Case cases[] = {
      {"PlayerEarning", T::Int},      {"carFillAmount", T::Float}, {"Previous Level", T::String},
      {"ownPlayer3", T::Int},         {"ownPlayer", std::nullopt}, {"ownPlayerX", std::nullopt},
      {"Hurdle_Frost Bite", T::Int},  {"Hurdle_", std::nullopt},   {"HurdlePlayed", T::Int},
      {"Frost Bite", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MyPlayerPrefs::storedType(c.key), c.type) << c.key;
}

TEST_F(MyPlayerPrefsTest, ProgressSurvivesTheNextRun) {
  MyPlayerPrefs::setCoins(500);
  MyPlayerPrefs::setOwnPlayer(3, 1);
  // Unlike the plain setters, this one accumulates: 2 and then 1 must read back as 3.
  MyPlayerPrefs::addTireAd(3, 2);
  MyPlayerPrefs::addTireAd(3, 1);
  MyPlayerPrefs::setPlayerFill(0.3f);
  PlayerPrefs::SetString(MyPlayerPrefs::previousMode, MyPlayerPrefs::goldMode);
  reopen();
  EXPECT_EQ(MyPlayerPrefs::getCoins(), 500);
  EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(3), 1);
  // A neighbouring index still reads its default, so owning character 3 does not spill over to 2.
  EXPECT_EQ(MyPlayerPrefs::getOwnPlayer(2), 0);
  EXPECT_EQ(MyPlayerPrefs::getTireAd(3), 3);
  // 0.3 has no exact binary form, so the equality holds only if the store brings back the very
  // same float, with no digits lost in saving.
  EXPECT_EQ(MyPlayerPrefs::getPlayerFill(), 0.3f);
  EXPECT_EQ(PlayerPrefs::GetString(MyPlayerPrefs::previousMode), "Gold Level");
}

}  // namespace
