// The settings panel's switches: stored as "Music" / "Sound", acting through the volume-control
// channels, surviving a restart, and a stored value that is no boolean read as on.
#include "audio/setting.h"

#include "../platform/temp_prefs_fixture.h"
#include "ads/cross_promo.h"
#include "ads/max_ad_manager.h"
#include "audio/audio_setup.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/text.h"
#include "platform/toggle.h"
#include "platform/ui_builder.h"
#include "platform/volume_control.h"

using namespace flurry;

namespace {

// Run stands for one launch of the app. Engine state lives in a Run while settings live in the
// store, so two Runs in a row show what survives a restart.
class SettingTest : public test::TempPrefsFixture {
 protected:
  // One run of the app: a fresh engine, the panel made as the race scene makes it.
  struct Run {
    Engine e;
    Setting* setting = nullptr;
    Toggle *music = nullptr, *sound = nullptr;
    Run() {
      e.createScene("T");
      GameObject* canvas = UiBuilder::canvas("C");
      music = UiBuilder::toggle(canvas, "MusicToggle", {0.5f, 0.5f}, 100, {}, true);
      sound = UiBuilder::toggle(canvas, "SoundToggle", {0.5f, 0.5f}, 100, {0, 200}, true);
      GameObject* holder = GameObject::create("Settings");
      // The holder is inactive while the component is added and its toggles are assigned, so
      // whatever Setting runs on activation finds them set. Both toggles are made on, so a switch
      // that shows off later must come from the stored value.
      holder->SetActive(false);
      setting = holder->AddComponent<Setting>();
      setting->settingsMusic = music;
      setting->settingsSound = sound;
      holder->SetActive(true);
      e.frame(1.0f / 60);
    }
    // Reads a channel of the settings mixer in decibels: 0 leaves the level unchanged, and -80 is
    // what a muted channel shows in these tests.
    float db(const char* channel) {
      float v = 0;
      AudioSetup::gameMixer(AudioSetup::kSettingsMixer)->GetFloat(channel, v);
      return v;
    }
    bool muted(const char* channel) { return AudioSetup::volumeChannels().muted(channel); }
  };
};

TEST_F(SettingTest, AFirstStartHasBothSwitchesOnAndNothingMuted) {
  ASSERT_TRUE(PlayerPrefs::open(file));
  Run run;
  EXPECT_TRUE(run.music->isOn);
  EXPECT_TRUE(run.sound->isOn);
  EXPECT_FALSE(run.muted(AudioSetup::kMusicChannel));
  EXPECT_FALSE(run.muted(AudioSetup::kSoundChannel));
  EXPECT_FLOAT_EQ(run.db(AudioSetup::kMusicChannel), 0.0f);
  EXPECT_FLOAT_EQ(run.db(AudioSetup::kSoundChannel), 0.0f);
}

TEST_F(SettingTest, MusicTurnedOffStaysOffAfterARestartAndMutesOnlyTheMusic) {
  ASSERT_TRUE(PlayerPrefs::open(file));
  {
    // The block ends the first Run, and its engine with it, before the store is reopened, so
    // nothing held by that engine can carry the choice over.
    Run run;
    run.music->setIsOn(false);  // as the switch's own listener would
    run.setting->music(false);
    EXPECT_TRUE(run.muted(AudioSetup::kMusicChannel));
    EXPECT_FLOAT_EQ(run.db(AudioSetup::kMusicChannel), -80.0f);
  }
  reopen();
  EXPECT_EQ(PlayerPrefs::GetString("Music"), "false");
  Run again;
  EXPECT_FALSE(again.music->isOn) << "the switch shows off";
  EXPECT_TRUE(again.sound->isOn);
  EXPECT_TRUE(again.muted(AudioSetup::kMusicChannel));
  EXPECT_FALSE(again.muted(AudioSetup::kSoundChannel));
  // The music mixer's own route carries the channel: its sound reaches the output at gain 0.
  EXPECT_FLOAT_EQ(AudioSetup::musicGroup()->gain(), 0.0f);
  // At 0 dB the gain is 10^(0/20) = 1. The muted group above must be exactly 0, because -80 dB
  // converted plainly would give 0.0001 and fail that check.
  EXPECT_GT(AudioSetup::soundGroup()->gain(), 0.99f);
}

TEST_F(SettingTest, AStoredSwitchThatIsNoBooleanReadsAsOnWithOneLine) {
  ASSERT_TRUE(PlayerPrefs::open(file));
  // Only the exact lower-case words pass as booleans: a capital letter, an empty text or a 0 reads
  // as on and costs one logged error.
  struct Case {
    bool asInt;
    const char* text;
    bool on;
    int lines;
  } cases[] = {{false, "true", true, 0}, {false, "false", false, 0}, {false, "False", true, 1},
               {false, "", true, 1},     {false, "0", true, 1},
               // An int there: the store says it read another class, the panel says it reads on.
               {true, "0", true, 2}};
  for (const Case& c : cases) {
    if (c.asInt) PlayerPrefs::SetInt("Sound", 0);
    else PlayerPrefs::SetString("Sound", c.text);
    // The error count is a running total, so a case is judged by the difference across its one
    // read.
    const int errors = Log::errorCount();
    EXPECT_EQ(Setting::readSwitch("Sound"), c.on) << c.text << (c.asInt ? " (int)" : "");
    EXPECT_EQ(Log::errorCount() - errors, c.lines) << c.text;
  }
  PlayerPrefs::SetString("Sound", "yes");
  Run run;
  EXPECT_TRUE(run.sound->isOn);
  EXPECT_EQ(PlayerPrefs::GetString("Sound"), "true") << "the panel stores what it shows";
}

TEST_F(SettingTest, TheCrossPromotionShowsOneGameOnlyWhenAskedForAndWhenThereIsOne) {
  Engine e;
  e.createScene("T");
  GameObject* ads = GameObject::create("Ads");
  MaxAdManager* max = ads->AddComponent<MaxAdManager>();
  GameObject* card = GameObject::create("Card");
  GameObject* a = GameObject::create("A", card->transform());
  GameObject* b = GameObject::create("B", card->transform());
  Text* name = UiBuilder::text(UiBuilder::canvas("C"), "Name", {0.5f, 0.5f}, {100, 50}, {}, "", 20);
  GameObject* holder = GameObject::create("Promo");
  holder->SetActive(false);
  auto* promo = holder->AddComponent<CrossPromo>();
  promo->parent = card;
  promo->Name = name;
  struct Case {
    bool flag;
    int games;
    bool shown;
  } cases[] = {{false, 2, false}, {true, 0, false}, {true, 2, true}};
  for (const Case& c : cases) {
    max->showCrossPromo = c.flag;
    promo->games.clear();
    if (c.games) promo->games = {{"Alpha", a, "https://example.com/a"}, {"Beta", b, "market://details?id=b"}};
    // The card is forced on before the holder, so a hidden card afterwards is the promotion's
    // doing. With the flag on and no games, for example, it must go from shown to hidden.
    card->SetActive(true);
    holder->SetActive(true);
    EXPECT_EQ(card->activeSelf(), c.shown) << "flag " << c.flag << " games " << c.games;
    if (c.shown) {
      // Either game may be drawn, so the checks follow the index: 0 expects Alpha with preview a,
      // 1 expects Beta with preview b.
      const int d = promo->drawn();
      ASSERT_TRUE(d == 0 || d == 1);
      EXPECT_EQ(name->text, d == 0 ? "Alpha" : "Beta");
      EXPECT_TRUE((d == 0 ? a : b)->activeSelf());
      EXPECT_FALSE((d == 0 ? b : a)->activeSelf()) << "one preview at a time";
    }
    // Switching the holder off makes the next pass a fresh activation, which is when the promotion
    // decides again.
    holder->SetActive(false);
  }
}

}  // namespace
