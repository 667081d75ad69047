#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/audio_sdl.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/object.h"

using namespace flurry;

namespace {

// SDL's "disk" driver plays to a raw file in real time: what lands there is exactly what a sound
// card would have been given.
class SdlAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "flurry_sdl_audio_" + std::to_string(::getpid()) + ".raw";
    std::remove(path_.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    e.createScene("T");
  }
  void TearDown() override {
    closeSdlAudio();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::remove(path_.c_str());
  }
  std::string path_;
  Engine e;
};

}  // namespace

TEST_F(SdlAudio, RealSoundReachesTheDevice) {
  if (!openSdlAudio()) GTEST_SKIP() << "SDL's disk audio driver did not open here: " << Log::last(LogLevel::Info);
  ASSERT_TRUE(sdlAudioOpen());
  AudioSystem& audio = e.system<AudioSystem>();
  EXPECT_EQ(audio.device().name(), "sdl");

  auto* go = GameObject::create("Background Music");
  auto* music = go->AddComponent<AudioSource>();
  music->clip = AudioClips::get("menuMusic");
  music->loop = true;
  music->Play();
  // Frames paced like the window's: measured deltas, so the queue neither starves nor floods.
  auto last = std::chrono::steady_clock::now();
  for (int i = 0; i < 45; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    auto now = std::chrono::steady_clock::now();
    e.frame(std::chrono::duration<float>(now - last).count());
    last = now;
  }
  closeSdlAudio();
  EXPECT_FALSE(sdlAudioOpen());
  EXPECT_EQ(e.system<AudioSystem>().device().name(), "null");  // back on the null device
  EXPECT_TRUE(music->isPlaying());

  std::ifstream in(path_, std::ios::binary);
  ASSERT_TRUE(in) << "no output file at " << path_;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  // At least a third of a second of stereo float made it out, loud and clean.
  ASSERT_GT(samples.size(), size_t(2 * 16000));
  double sumSq = 0;
  float peak = 0;
  for (float s : samples) {
    ASSERT_TRUE(std::isfinite(s));
    sumSq += double(s) * s;
    peak = std::max(peak, std::fabs(s));
  }
  EXPECT_GT(std::sqrt(sumSq / double(samples.size())), 0.03);
  EXPECT_LE(peak, 1.0f);
}

TEST_F(SdlAudio, NoDeviceFallsBackToSilence) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log::setQuiet(true);
  EXPECT_FALSE(openSdlAudio());
  Log::setQuiet(false);
  EXPECT_FALSE(sdlAudioOpen());
  EXPECT_NE(Log::last(LogLevel::Info).find("no sound device"), std::string::npos);
  auto* s = GameObject::create("Fx")->AddComponent<AudioSource>();
  s->PlayOneShot(AudioClips::get("coin"));
  e.frame(1 / 60.f);
  ASSERT_NE(e.system<AudioSystem>().nullDevice(), nullptr);
  EXPECT_EQ(e.system<AudioSystem>().nullDevice()->playCount("coin"), 1);
}

// The window starts the open on a helper thread and picks it up between frames: until then the
// engine keeps its null device, then it plays on the card; a run that ends first still joins it.
TEST_F(SdlAudio, AStartedOpenIsTakenUpBetweenFramesOrAtClose) {
  struct Case {
    const char* driver;
    bool opens;
  };
  for (const Case& c : {Case{"disk", true}, Case{"no-such-driver", false}}) {
    SCOPED_TRACE(c.driver);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    Log::setQuiet(true);
    startSdlAudio();
    startSdlAudio();  // a second start while one is under way changes nothing
    EXPECT_EQ(e.system<AudioSystem>().device().name(), "null");
    if (c.opens) {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!pollSdlAudio() && std::chrono::steady_clock::now() < giveUp) {
        e.frame(1 / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      EXPECT_TRUE(sdlAudioOpen());
      EXPECT_EQ(e.system<AudioSystem>().device().name(), "sdl");
    }
    closeSdlAudio();
    Log::setQuiet(false);
    EXPECT_FALSE(sdlAudioOpen());
    EXPECT_EQ(e.system<AudioSystem>().device().name(), "null");
    if (!c.opens) EXPECT_NE(Log::last(LogLevel::Info).find("no sound device"), std::string::npos);
  }
}
