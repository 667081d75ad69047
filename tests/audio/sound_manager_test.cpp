/*
 * Drives the sound manager through a silent audio device that records what was started, so music
 * order, layering and looping can be checked without hearing anything. Managers come from
 * AudioSetup, and tests that need other settings change the fields before the first frame, because
 * that frame starts the music when musicStart is 0. From there the tests step the engine by frames
 * or seconds and read the play log, the sources and the static instance. Preferences, the listener
 * volume and the random seed are shared state, so the fixture sets them around each test.
 */
#include "audio/sound_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_setup.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"

using namespace flurry;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A short quiet clip, so a playlist moves on within a few frames.
AudioClipPtr blip(const std::string& name, float seconds = 0.05f) {
  // The default 0.05 seconds gives 0.05 * 44100 = 2205 mono samples, which last three frames of
  // 1/60 second.
  return AudioClip::create(name, 1, 44100, std::vector<float>(size_t(seconds * 44100), 0.1f));
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setQuiet(true);
    PlayerPrefs::deleteAll();
    // A fixed seed makes the random playlists repeat the same draws from run to run.
    Random::seed(11);
    e.createScene("T");
  }
  void TearDown() override {
    PlayerPrefs::deleteAll();
    AudioListener::volume = 1.0f;
    Log::setQuiet(false);
  }
  NullAudioDevice& device() { return *e.system<AudioSystem>().nullDevice(); }
  // The music clips in the order they were started.
  std::vector<std::string> musicStarted() const {
    std::vector<std::string> out;
    // The log holds sound effects as well, so records are picked by the name of the object that
    // plays the music. A looping track appears once, since a loop is not a new start.
    for (const AudioPlayRecord& r : e.findSystem<AudioSystem>()->nullDevice()->played())
      if (r.source == "Background Music") out.push_back(r.clip);
    return out;
  }
  // A manager whose playlist is `tracks`, made the way a scene builder makes it.
  SoundManager* withPlaylist(std::vector<AudioClipPtr> tracks, SoundManager::PlayMode mode) {
    // The playlist and mode have to be in place before a frame is stepped, because the first frame
    // starts the music from whatever is set.
    SoundManager* sm = AudioSetup::createSoundManager(nullptr, {});
    sm->backgroundMusic = std::move(tracks);
    sm->playMode = mode;
    return sm;
  }

  Engine e;
};

TEST_F(SoundManagerTest, SecondManagerReplacesTheFirst) {
  SoundManager* first = AudioSetup::createSoundManager();
  // A Ref reads as null once its target is destroyed, so it can still be tested after the frame in
  // which a raw pointer would dangle.
  Ref<GameObject> firstObject = first->gameObject();
  e.frame(kFrame);
  EXPECT_EQ(SoundManager::instance.get(), first);

  SoundManager* second = AudioSetup::createSoundManager();
  EXPECT_EQ(SoundManager::instance.get(), second);
  Ref<SoundManager> old = first;
  // The instance has already changed by now, but the older component is only expected to be gone
  // after a frame.
  e.frame(kFrame);
  EXPECT_FALSE(old) << "the older component is destroyed";
  EXPECT_TRUE(firstObject) << "only the component goes, not its object";
  EXPECT_EQ(SoundManager::instance.get(), second);

  Destroy(second);
  e.frame(kFrame);
  EXPECT_FALSE(SoundManager::instance) << "the instance reads null once destroyed";
}

TEST_F(SoundManagerTest, DefaultsComeFromTheRegistryAndRouteToTheTwoMixers) {
  SoundManager* sm = AudioSetup::createSoundManager();
  ASSERT_TRUE(sm->hit && sm->RVPoint && sm->Gorilla && sm->Button && sm->rollingBall);
  EXPECT_EQ(sm->RVPoint->name(), "powerUp");
  EXPECT_EQ(sm->Gorilla->name(), "gorillaRoar");
  ASSERT_EQ(sm->backgroundMusic.size(), 1u);
  EXPECT_EQ(sm->backgroundMusic[0]->name(), "raceMusic");
  ASSERT_TRUE(sm->audioSource);
  EXPECT_EQ(sm->audioSource->outputAudioMixerGroup, AudioSetup::soundGroup());
  EXPECT_EQ(sm->mixer, AudioSetup::musicGroup());

  e.frame(kFrame);  // Start: musicStart 0 starts the music
  ASSERT_TRUE(sm->bgmAudio);
  EXPECT_EQ(sm->bgmAudio->gameObject()->name, "Background Music");
  EXPECT_EQ(sm->bgmAudio->outputAudioMixerGroup, sm->mixer);
  EXPECT_EQ(sm->bgmAudio->spatialBlend, 0.0f);
  EXPECT_FLOAT_EQ(sm->bgmAudio->volume, 0.25f);
  sm->musicVolume = 0.6f;
  e.frame(kFrame);
  EXPECT_FLOAT_EQ(sm->bgmAudio->volume, 0.6f) << "musicVolume is applied every frame";
}

TEST_F(SoundManagerTest, MusicStartOtherThanZeroPlaysNoMusic) {
  SoundManager* sm = AudioSetup::createSoundManager();
  sm->musicStart = 1;
  e.runFor(0.2);
  EXPECT_FALSE(sm->bgmAudio);
  EXPECT_TRUE(musicStarted().empty());
}

TEST_F(SoundManagerTest, OneTrackPlaylistLoopsWithoutAskingForAnotherTrack) {
  for (auto mode : {SoundManager::PlayMode::Order, SoundManager::PlayMode::Random}) {
    SCOPED_TRACE(int(mode));
    // Each mode gets its own track name because the device's play counts carry over from the first
    // pass to the second.
    const std::string track = mode == SoundManager::PlayMode::Order ? "inOrder" : "atRandom";
    SoundManager* sm = withPlaylist({blip(track)}, mode);
    e.frame(kFrame);
    ASSERT_TRUE(sm->bgmAudio);
    EXPECT_TRUE(sm->bgmAudio->loop);
    e.runFor(0.5);  // ten times the track's length
    EXPECT_TRUE(sm->bgmAudio->isPlaying());
    EXPECT_EQ(device().playCount(track), 1) << "started once, then looped";
    // The music plays on an object apart from the manager's, so both are destroyed before the next
    // mode starts.
    Destroy(sm->bgmAudio->gameObject());
    Destroy(sm->gameObject());
    e.frame(kFrame);
  }
}

TEST_F(SoundManagerTest, NewRandomTrackWithOneTrackPlaysItAgain) {
  SoundManager* sm = withPlaylist({blip("only")}, SoundManager::PlayMode::Random);
  e.frame(kFrame);
  ASSERT_EQ(sm->lastIndex, 0);
  sm->NewRandomTrack();  // would draw for ever if it insisted on a different index
  EXPECT_EQ(sm->lastIndex, 0);
  EXPECT_EQ(musicStarted(), (std::vector<std::string>{"only", "only"}));
}

TEST_F(SoundManagerTest, OrderModeAdvancesAndWraps) {
  SoundManager* sm = withPlaylist({blip("a"), blip("b"), blip("c")}, SoundManager::PlayMode::Order);
  e.frame(kFrame);
  ASSERT_TRUE(sm->bgmAudio);
  EXPECT_FALSE(sm->bgmAudio->loop) << "a longer playlist moves on instead of looping";
  // The cap of 120 frames keeps a stalled playlist from hanging the test. Five starts over three
  // tracks end at index 4 % 3 = 1, which is b.
  for (int i = 0; i < 120 && musicStarted().size() < 5; ++i) e.frame(kFrame);
  EXPECT_EQ(musicStarted(), (std::vector<std::string>{"a", "b", "c", "a", "b"}));
  EXPECT_EQ(sm->lastIndex, 1);
}

TEST_F(SoundManagerTest, RandomModeNeverRepeatsTheTrackJustPlayed) {
  SoundManager* sm = withPlaylist({blip("a"), blip("b"), blip("c")}, SoundManager::PlayMode::Random);
  // Twenty starts give nineteen neighbouring pairs to compare. At about three frames a track that
  // takes around 60 frames, well inside the cap of 600.
  for (int i = 0; i < 600 && musicStarted().size() < 20; ++i) e.frame(kFrame);
  std::vector<std::string> started = musicStarted();
  ASSERT_GE(started.size(), 20u);
  for (size_t i = 1; i < started.size(); ++i) EXPECT_NE(started[i], started[i - 1]) << "at track " << i;
  ASSERT_TRUE(sm->bgmAudio);
}

TEST_F(SoundManagerTest, PlaySoundLayersACopyOverAPlayingClip) {
  SoundManager* sm = AudioSetup::createSoundManager();
  // With the music off, the device's log holds only effects, which lets the last loop demand that
  // each record is a one-shot.
  sm->musicStart = 1;
  e.frame(kFrame);
  sm->PlaySound(sm->hit);
  e.frame(kFrame);
  sm->PlaySound(sm->hit);
  EXPECT_EQ(sm->audioSource->voiceCount(), 2) << "the first copy keeps playing under the second";
  sm->ButtonsSFX();
  sm->PlaySound(nullptr);
  EXPECT_EQ(device().playCount("hit"), 2);
  EXPECT_EQ(device().playCount("button"), 1);
  for (const AudioPlayRecord& r : device().played()) EXPECT_TRUE(r.oneShot) << r.clip;
}

TEST_F(SoundManagerTest, ListenerVolumeComesFromMasterVolumeOrIsOne) {
  struct Case {
    bool stored;
    float value, expected;
  };
  // A stored 0 must stay 0 and not be taken for a missing value, which gives 1.
  for (const Case& c : {Case{false, 0, 1.0f}, Case{true, 0.4f, 0.4f}, Case{true, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.value);
    PlayerPrefs::deleteAll();
    if (c.stored) PlayerPrefs::SetFloat("MasterVolume", c.value);
    AudioListener::volume = 0.77f;  // whatever an earlier scene left
    AudioSetup::createSoundManager();
    EXPECT_FLOAT_EQ(AudioListener::volume, c.expected);
  }
}

TEST_F(SoundManagerTest, PlayClipPlaysA3DOneShotObjectThatGoesAfterTheClip) {
  SoundManager* sm = AudioSetup::createSoundManager();
  sm->musicStart = 1;
  AudioClipPtr clip = blip("thud", 0.2f);
  sm->PlayClip(clip, {3, 0, 4}, 0.5f, 2.0f);
  GameObject* go = GameObject::Find("One shot audio");
  ASSERT_NE(go, nullptr);
  Ref<GameObject> ref = go;
  auto* s = go->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->spatialBlend, 1.0f);
  EXPECT_EQ(s->volume, 0.5f);
  EXPECT_EQ(s->minDistance, 2.0f);
  EXPECT_EQ(go->transform()->position().x, 3.0f);
  EXPECT_EQ(device().playCount("thud"), 1);
  // The clip lasts 0.2 seconds: after 0.1 the object is still there, and after 0.3 in total it
  // must be gone.
  e.runFor(0.1);
  EXPECT_TRUE(ref);
  e.runFor(0.2);
  EXPECT_FALSE(ref) << "the object goes once the clip has played";
}

TEST_F(SoundManagerTest, RollingLoopsWhileRollingAndIsMutedWhileStanding) {
  SoundManager* sm = AudioSetup::createSoundManager();
  sm->musicStart = 1;
  sm->setRolling(false);
  EXPECT_FALSE(sm->rollingAudio) << "standing still makes nothing";

  sm->setRolling(true);
  ASSERT_TRUE(sm->rollingAudio);
  // The reference pins the source made by the first call, so the later checks cannot pass on a
  // replacement.
  AudioSource& s = *sm->rollingAudio;
  EXPECT_TRUE(s.loop);
  EXPECT_FALSE(s.mute);
  EXPECT_EQ(s.outputAudioMixerGroup, AudioSetup::soundGroup());
  e.runFor(0.3);
  sm->setRolling(false);
  EXPECT_TRUE(s.mute);
  EXPECT_TRUE(s.isPlaying()) << "muted, not stopped, so it resumes in place";
  e.runFor(0.3);
  sm->setRolling(true);
  sm->setRolling(true);
  EXPECT_FALSE(s.mute);
  EXPECT_EQ(device().playCount("rollingBall"), 1) << "rolling on again does not restart the loop";
}

}  // namespace
