/*
 * Tests the manager that plays music and effects by name, using a null audio device that counts
 * plays per clip. Each test gets its own engine and scene, while stored preferences, time scale
 * and log quietness are shared by the whole process and are put back after each test. Mixer levels
 * are read in decibels, 0 for on and -80 for off; fades are read from the sources' own volumes.
 * Much of the work happens on a frame, such as removing a duplicate manager, loading a scene or
 * applying the switches again, so the tests step the engine before checking it.
 */
#include "audio/audio_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/audio_setup.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setQuiet(true);
    PlayerPrefs::deleteAll();
    e.createScene("T");
  }
  // The fade test leaves the time scale at zero, which would freeze scaled time for whichever test
  // runs next.
  void TearDown() override {
    PlayerPrefs::deleteAll();
    Time::timeScale = 1.0f;
    Log::setQuiet(false);
  }
  NullAudioDevice& device() { return *e.system<AudioSystem>().nullDevice(); }
  static float vol(const char* mixerName) {
    // Starts at a level no test expects, so a failed read cannot pass for 0 or -80.
    float dB = 123.0f;
    EXPECT_TRUE(AudioSetup::gameMixer(mixerName)->GetFloat(AudioSetup::kVolume, dB));
    return dB;
  }
  static float music() { return vol(AudioSetup::kMusicMixer); }
  static float sound() { return vol(AudioSetup::kSoundMixer); }

  Engine e;
};

TEST_F(AudioManagerTest, SecondManagerRemovesItselfAndTheFirstOutlivesLoads) {
  AudioManager* first = AudioSetup::createAudioManager();
  ASSERT_EQ(AudioManager::instance.get(), first);
  Ref<GameObject> firstObject = first->gameObject();
  e.frame(kFrame);

  AudioManager* second = AudioSetup::createAudioManager();
  // A Ref tests false once its object is destroyed. The raw pointer second must not be used after
  // the next frame, which removes the object.
  Ref<GameObject> secondObject = second->gameObject();
  EXPECT_EQ(AudioManager::instance.get(), first);
  EXPECT_FALSE(second->sounds.front().audioSource) << "the copy builds no sources";
  e.frame(kFrame);
  EXPECT_FALSE(secondObject) << "the copy's object is gone";

  SceneManager::registerScene("AudioNext", [](Scene&) { GameObject::create("thing"); });
  ASSERT_TRUE(SceneManager::LoadScene("AudioNext"));
  e.frame(kFrame);
  // Finding the new scene's object proves that the load took place; without it, the first
  // manager's survival would show nothing.
  ASSERT_NE(GameObject::Find("thing"), nullptr);
  EXPECT_TRUE(firstObject) << "kept across a single load";
  EXPECT_EQ(AudioManager::instance.get(), first);
  first->play("b");
  // Entries are played by their own name but counted by their clip's: entry "b" plays the clip
  // "button".
  EXPECT_EQ(device().playCount("button"), 1);
}

TEST_F(AudioManagerTest, EntriesGetChildSourcesRoutedToTheirMixersMaster) {
  AudioManager* am = AudioSetup::createAudioManager();
  const auto soundMaster = AudioSetup::gameMixer(AudioSetup::kSoundMixer)->master();
  const auto musicMaster = AudioSetup::gameMixer(AudioSetup::kMusicMixer)->master();
  for (const char* name : {"swipe", "pop", "b", "batHit"}) {
    SCOPED_TRACE(name);
    auto it = std::find_if(am->sounds.begin(), am->sounds.end(), [&](auto& s) { return s.name == name; });
    ASSERT_NE(it, am->sounds.end());
    ASSERT_TRUE(it->audioSource);
    EXPECT_EQ(it->audioSource->gameObject()->name, name);
    EXPECT_EQ(it->audioSource->transform()->parent(), am->transform());
    EXPECT_EQ(it->audioSource->clip, it->clip);
    EXPECT_EQ(it->audioSource->outputAudioMixerGroup, soundMaster);
  }
  EXPECT_EQ(am->sounds[3].clip->name(), "batteryHit");
  ASSERT_FALSE(am->bg.empty());
  EXPECT_EQ(am->bg.front().name, "main");
  for (const auto& b : am->bg) {
    ASSERT_TRUE(b.audioSource);
    EXPECT_EQ(b.audioSource->outputAudioMixerGroup, musicMaster);
    EXPECT_TRUE(b.audioSource->loop);
  }
}

TEST_F(AudioManagerTest, PlayOnAwakeEntryStartsWhenItsSourceIsMade) {
  GameObject* go = GameObject::create("AudioManager");
  // Inactive while it is set up, so the sources are built only on activation, when playOnAwake and
  // the volume already have their test values.
  go->SetActive(false);
  auto* am = go->AddComponent<AudioManager>();
  am->configureDefaults();
  am->bg.front().playOnAwake = true;
  am->bg.front().volume = 0.4f;
  go->SetActive(true);
  EXPECT_TRUE(am->bg.front().audioSource->isPlaying());
  EXPECT_FLOAT_EQ(am->bg.front().audioSource->volume, 0.4f);
  EXPECT_EQ(device().playCount("menuMusic"), 1);
  EXPECT_EQ(device().playCount("raceMusic"), 0);
}

TEST_F(AudioManagerTest, MixerVolumesFollowTheStoredSwitches) {
  struct Case {
    int vfx, sound, music;
    float musicDb, soundDb;
  };
  // The music mixer follows the effects switch when the manager is made; the music switch only
  // counts through setBgVal.
  const Case cases[] = {
      {1, 1, 1, 0, 0}, {0, 1, 1, -80, 0}, {1, 0, 1, 0, -80}, {1, 1, 0, 0, 0}, {0, 0, 0, -80, -80},
  };
  // Row {1, 1, 0, 0, 0}: with the music switch off the new manager still leaves music at 0 dB, and
  // setBgVal then takes it to -80. Row {0, 1, 1, -80, 0} goes the other way, from -80 up to 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vfx " << c.vfx << " sound " << c.sound << " music " << c.music);
    MyPlayerPrefs::setVFX(c.vfx);
    MyPlayerPrefs::setSound(c.sound);
    MyPlayerPrefs::setMusic(c.music);
    AudioManager* am = AudioSetup::createAudioManager();
    EXPECT_EQ(music(), c.musicDb);
    EXPECT_EQ(sound(), c.soundDb);
    am->setBgVal();
    EXPECT_EQ(music(), c.music ? 0.0f : -80.0f);
    Destroy(am->gameObject());
    // Carries out the destruction before the next case; a manager still alive would make the next
    // one a duplicate that removes itself.
    e.frame(kFrame);
  }
}

TEST_F(AudioManagerTest, FirstFrameAppliesTheSwitchesAgain) {
  AudioManager* am = AudioSetup::createAudioManager();
  EXPECT_EQ(music(), 0.0f);
  // The switches change behind the manager's back, after it has read them once, so only its first
  // frame can bring the mixers down to -80.
  MyPlayerPrefs::setVFX(0);
  MyPlayerPrefs::setSound(0);
  e.frame(kFrame);
  EXPECT_EQ(music(), -80.0f);
  EXPECT_EQ(sound(), -80.0f);

  struct Case {
    void (AudioManager::*set)(bool);
    const char* mixer;
  };
  // Both mixers stand at -80 here and each case ends there, so the call with true has to make a
  // real change. Two of the three setters drive the music mixer.
  for (const Case& c : {Case{&AudioManager::setBGVolVal, AudioSetup::kMusicMixer},
                        Case{&AudioManager::setAudioVal, AudioSetup::kMusicMixer},
                        Case{&AudioManager::setSoundVolVal, AudioSetup::kSoundMixer}}) {
    (am->*c.set)(true);
    EXPECT_EQ(vol(c.mixer), 0.0f);
    (am->*c.set)(false);
    EXPECT_EQ(vol(c.mixer), -80.0f);
  }
}

TEST_F(AudioManagerTest, PlayAndStopByNameAndUnknownNamesPlayNothing) {
  AudioManager* am = AudioSetup::createAudioManager();
  am->play("swipe");
  am->play("batHit");
  EXPECT_EQ(device().playCount("swipe"), 1);
  EXPECT_EQ(device().playCount("batteryHit"), 1);
  EXPECT_TRUE(am->sounds[0].audioSource->isPlaying());
  am->stop("swipe");
  EXPECT_FALSE(am->sounds[0].audioSource->isPlaying());

  const long long before = device().totalPlayed();
  const int errors = Log::errorCount();
  am->play("nosuch");
  am->stop("nosuch");
  EXPECT_EQ(device().totalPlayed(), before);
  // The two calls add one error line between them, not one each.
  EXPECT_EQ(Log::errorCount(), errors + 1) << "one line for the missing sound";
}

TEST_F(AudioManagerTest, PlayBGSwitchesTheCurrentMusicEntry) {
  AudioManager* am = AudioSetup::createAudioManager();
  AudioManager::BG& main = am->bg[0];
  AudioManager::BG& gameplay = am->bg[1];
  am->playBG(main.clip);
  // Compares addresses, so it must be the manager's own entry and not an equal copy.
  EXPECT_EQ(am->currentEntry(), &main);
  am->playBG(gameplay.clip);
  EXPECT_EQ(am->currentEntry(), &gameplay);
  EXPECT_FALSE(main.audioSource->isPlaying()) << "the previous entry stops";
  EXPECT_TRUE(gameplay.audioSource->isPlaying());
  am->stopBG(gameplay.clip);
  EXPECT_FALSE(gameplay.audioSource->isPlaying());

  am->playBG(AudioClips::get("coin"));  // no entry has it
  EXPECT_EQ(am->currentEntry(), nullptr);
  EXPECT_EQ(device().playCount("coin"), 0);

  // The picks are random and may repeat, so the checks hold for any sequence: some entry is
  // current and exactly one source plays.
  for (int i = 0; i < 8; ++i) am->playRandomGameplayAudioClip();
  ASSERT_NE(am->currentEntry(), nullptr);
  int playing = 0;
  for (const auto& b : am->bg) playing += b.audioSource->isPlaying();
  EXPECT_EQ(playing, 1) << "one music entry at a time";
}

TEST_F(AudioManagerTest, MusicFadesReachTheirLevelInHalfASecondEvenWhenFrozen) {
  AudioManager* am = AudioSetup::createAudioManager();
  am->playBG(am->bg[1].clip);
  AudioSource& main = *am->bg[0].audioSource;
  AudioSource& current = *am->bg[1].audioSource;
  Time::timeScale = 0.0f;  // a pause panel must not hold the fade
  am->setMainBg(false);
  am->setGPBg(false);
  // Halfway through the half second the volume must lie strictly between its ends, which rules out
  // a jump. A further 0.3 s makes 0.55 s, just past the end.
  e.runFor(0.25);
  EXPECT_GT(main.volume, 0.3f);
  EXPECT_LT(main.volume, 1.0f);
  e.runFor(0.3);
  EXPECT_FLOAT_EQ(main.volume, 0.3f);
  EXPECT_FLOAT_EQ(current.volume, 0.1f);
  am->setGPBg(true);
  am->setMainBg(true);
  e.runFor(0.1);
  am->setGPBg(false);  // a later fade takes over from the one under way
  // By now the upward fade is 0.7 s old and the downward one 0.6 s, so both would have ended. A
  // level of 0.1 shows that the earlier fade no longer writes to the volume.
  e.runFor(0.6);
  EXPECT_FLOAT_EQ(main.volume, 1.0f);
  EXPECT_FLOAT_EQ(current.volume, 0.1f);
}

}  // namespace
