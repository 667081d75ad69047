#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_ring_buffer.h"
#include "platform/log.h"
#include "platform/object.h"

using namespace flurry;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A steady sine, easy to measure: amplitude `amp`, `seconds` long.
AudioClipPtr tone(const std::string& name, float seconds, float amp = 0.5f, int rate = 48000, int channels = 1) {
  std::vector<float> s;
  int n = int(seconds * rate);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < channels; ++c) s.push_back(amp * std::sin(6.2831853f * 440.0f * float(i) / float(rate)));
  return AudioClip::create(name, channels, rate, std::move(s));
}

float rmsOf(const std::vector<float>& interleaved, int channel) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = size_t(channel); i < interleaved.size(); i += 2, ++n) sum += double(interleaved[i]) * interleaved[i];
  return n ? float(std::sqrt(sum / double(n))) : 0.0f;
}

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setQuiet(true);
    AudioListener::volume = 1.0f;
    AudioListener::pause = false;
    e.createScene("T");
  }
  void TearDown() override {
    AudioListener::volume = 1.0f;
    AudioListener::pause = false;
    Log::setQuiet(false);
  }
  AudioSource* source(const std::string& name, AudioClipPtr clip, Vector3 at = {}) {
    auto* go = GameObject::create(name);
    go->transform()->setPosition(at);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
  NullAudioDevice& device() { return *e.system<AudioSystem>().nullDevice(); }

  Engine e;
};

}  // namespace

TEST(AudioMixerMaths, DecibelsMapToLinearGain) {
  struct Case {
    float dB, gain;
  };
  const Case cases[] = {{0.0f, 1.0f},  {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {6.0206f, 2.0f},
                        {-80.0f, 0.0f}, {-80.5f, 0.0f},   {-200.0f, 0.0f}, {-79.0f, 0.00011220f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dB);
    EXPECT_NEAR(AudioMixer::dbToLinear(c.dB), c.gain, 1e-4f);
    if (c.gain > 0) {
      EXPECT_NEAR(AudioMixer::linearToDb(c.gain), c.dB, 1e-2f);
    }
  }
  EXPECT_EQ(AudioMixer::dbToLinear(-80.0f), 0.0f);  // exactly silent, not merely tiny
  EXPECT_EQ(AudioMixer::dbToLinear(std::nanf("")), 0.0f);
  EXPECT_EQ(AudioMixer::linearToDb(0.0f), -80.0f);
  EXPECT_EQ(AudioMixer::linearToDb(-1.0f), -80.0f);
}

TEST(AudioMixerMaths, ExposedParametersSetGroupVolumesDownTheTree) {
  auto mixer = AudioMixer::create("Game");
  auto music = mixer->addGroup("Music");
  auto sfx = mixer->addGroup("SFX");
  ASSERT_TRUE(mixer->expose("vol", mixer->master()));
  ASSERT_TRUE(mixer->expose("Music", music));
  EXPECT_EQ(music->exposedNames(), std::vector<std::string>{"Music"});

  EXPECT_TRUE(mixer->SetFloat("vol", -6.0206f));
  EXPECT_TRUE(mixer->SetFloat("Music", -6.0206f));
  EXPECT_NEAR(music->gain(), 0.25f, 1e-4f);  // its own half times the master's half
  EXPECT_NEAR(sfx->gain(), 0.5f, 1e-4f);
  float got = 0;
  EXPECT_TRUE(mixer->GetFloat("Music", got));
  EXPECT_NEAR(got, -6.0206f, 1e-4f);

  // Bad values change nothing and say so.
  int errors = Log::errorCount();
  float untouched = 42;
  EXPECT_FALSE(mixer->SetFloat("Volume", 0.0f));
  EXPECT_FALSE(mixer->GetFloat("Volume", untouched));
  EXPECT_EQ(untouched, 42);
  EXPECT_FALSE(mixer->SetFloat("Music", std::nanf("")));
  EXPECT_EQ(Log::errorCount(), errors + 2);
  mixer->GetFloat("Music", got);
  EXPECT_NEAR(got, -6.0206f, 1e-4f);
  mixer->SetFloat("Music", 60.0f);
  mixer->GetFloat("Music", got);
  EXPECT_EQ(got, AudioMixer::kMaxDb);
  mixer->SetFloat("vol", -80.0f);
  EXPECT_EQ(music->gain(), 0.0f);

  // The master may feed another mixer, but never itself.
  auto ui = AudioMixer::create("UI");
  EXPECT_TRUE(ui->setOutput(sfx));
  EXPECT_EQ(ui->master()->gain(), 0.0f);  // through Game's silent master
  EXPECT_FALSE(mixer->setOutput(ui->master()));
  EXPECT_EQ(mixer->master()->parent(), nullptr);
}

TEST(AudioMixerMaths, VolumeChannelsDriveParametersAndMute) {
  auto mixer = AudioMixer::create("Game");
  mixer->expose("Music", mixer->addGroup("Music"));
  mixer->expose("Sound", mixer->addGroup("SFX"));
  VolumeControl vc;
  vc.addChannel("music", mixer, "Music");
  vc.addChannel("sound", mixer, "Sound");
  float dB = 1;
  mixer->GetFloat("Music", dB);
  EXPECT_NEAR(dB, 0.0f, 1e-4f);

  vc.setMuted("music", true);
  mixer->GetFloat("Music", dB);
  EXPECT_EQ(dB, -80.0f);
  mixer->GetFloat("Sound", dB);
  EXPECT_NEAR(dB, 0.0f, 1e-4f);

  vc.setVolume("music", 0.5f);  // remembered while muted, heard once unmuted
  mixer->GetFloat("Music", dB);
  EXPECT_EQ(dB, -80.0f);
  vc.setMuted("music", false);
  mixer->GetFloat("Music", dB);
  EXPECT_NEAR(dB, 20.0f * std::log10(0.0001f + 0.9999f * 0.5f), 1e-3f);
  vc.setVolume("sound", 0.0f);
  mixer->GetFloat("Sound", dB);
  EXPECT_NEAR(dB, -80.0f, 1e-3f);

  int errors = Log::errorCount();
  vc.setMuted("voice", true);
  EXPECT_EQ(Log::errorCount(), errors + 1);
  EXPECT_FALSE(vc.muted("voice"));
}

TEST_F(Audio, MutedGroupSilencesItsSourcesWhileAnotherGroupPlays) {
  auto mixer = e.system<AudioSystem>().mixer("Game");
  EXPECT_EQ(e.system<AudioSystem>().mixer("Game"), mixer);  // every scene finds the same one
  auto music = mixer->addGroup("Music");
  auto sfx = mixer->addGroup("SFX");
  // Music hard left, effects hard right, so each channel shows one group.
  auto* m = source("Music", tone("m", 2.0f));
  m->outputAudioMixerGroup = music;
  m->panStereo = -1;
  m->loop = true;
  auto* s = source("Sfx", tone("s", 2.0f));
  s->outputAudioMixerGroup = sfx;
  s->panStereo = 1;
  s->loop = true;
  m->Play();
  s->Play();
  e.frame(kFrame);
  EXPECT_NEAR(rmsOf(device().lastBlock(), 0), 0.5f / std::sqrt(2.0f), 0.02f);
  EXPECT_NEAR(rmsOf(device().lastBlock(), 1), 0.5f / std::sqrt(2.0f), 0.02f);

  music->mute = true;
  e.frame(kFrame);  // this block ramps the music down
  e.frame(kFrame);
  EXPECT_EQ(rmsOf(device().lastBlock(), 0), 0.0f);
  EXPECT_NEAR(rmsOf(device().lastBlock(), 1), 0.5f / std::sqrt(2.0f), 0.02f);
  EXPECT_TRUE(m->isPlaying());  // silent, not stopped

  // The muted music kept time, and a master mute silences both.
  float before = m->time();
  music->mute = false;
  mixer->master()->mute = true;
  e.frame(kFrame);
  e.frame(kFrame);
  EXPECT_EQ(rmsOf(device().lastBlock(), 0) + rmsOf(device().lastBlock(), 1), 0.0f);
  EXPECT_NEAR(m->time() - before, 2 * kFrame, 1e-3f);
}

TEST_F(Audio, EveryGameClipIsCleanAndAudible) {
  ASSERT_GE(AudioClips::names().size(), 17u);
  for (const std::string& name : AudioClips::names()) {
    SCOPED_TRACE(name);
    AudioClipPtr c = AudioClips::get(name);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), name);
    EXPECT_GT(c->length(), 0.05f);
    EXPECT_LT(c->length(), 12.0f);
    double sum = 0, sumSq = 0;
    float peak = 0;
    bool finite = true;
    for (float v : c->data()) {
      finite = finite && std::isfinite(v);
      sum += v;
      sumSq += double(v) * v;
      peak = std::max(peak, std::fabs(v));
    }
    const double n = double(c->data().size());
    EXPECT_TRUE(finite);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(std::sqrt(sumSq / n), 0.02);
    EXPECT_LT(std::fabs(sum / n), 0.005);  // no offset
  }
  EXPECT_EQ(AudioClips::get("coin"), AudioClips::get("coin"));  // made once, shared
  int errors = Log::errorCount();
  EXPECT_EQ(AudioClips::get("kazoo"), nullptr);
  EXPECT_EQ(Log::errorCount(), errors + 1);
}

// The window has the clips made on a helper while it starts: callers asking meanwhile (from
// the other end of the list, and from two threads at once) each get the one clip, made once.
TEST_F(Audio, ClipsMadeInTheBackgroundAreSharedWithEveryCaller) {
  AudioClips::makeInBackground();
  AudioClips::makeInBackground();  // already under way: nothing more
  std::vector<AudioClipPtr> mine, theirs;
  std::thread other([&] {
    for (const std::string& name : AudioClips::names()) theirs.push_back(AudioClips::get(name));
  });
  for (const std::string& name : AudioClips::names()) mine.push_back(AudioClips::get(name));
  other.join();
  ASSERT_EQ(mine.size(), AudioClips::names().size());
  for (size_t i = 0; i < mine.size(); ++i) {
    SCOPED_TRACE(AudioClips::names()[i]);
    ASSERT_TRUE(mine[i]);
    EXPECT_EQ(mine[i], theirs[i]);
    EXPECT_EQ(mine[i], AudioClips::get(AudioClips::names()[i]));
  }
}

TEST_F(Audio, LoopsJoinWithoutAClick) {
  for (const char* name : {"menuMusic", "raceMusic", "rollingBall"}) {
    SCOPED_TRACE(name);
    AudioClipPtr c = AudioClips::get(name);
    ASSERT_TRUE(c);
    // Across the join the step must be no bigger than the steps inside the loop are.
    float largestStep = 0;
    for (int f = 1; f < c->samples(); ++f)
      for (int ch = 0; ch < c->channels(); ++ch)
        largestStep = std::max(largestStep, std::fabs(c->sample(f, ch) - c->sample(f - 1, ch)));
    for (int ch = 0; ch < c->channels(); ++ch) {
      float join = std::fabs(c->sample(0, ch) - c->sample(c->samples() - 1, ch));
      EXPECT_LT(join, 0.05f);
      EXPECT_LE(join, largestStep);
    }
  }
}

TEST_F(Audio, NullDeviceRecordsWhatPlayedAndALoopKeepsGoing) {
  auto* music = source("Background Music", tone("tune", 0.5f));
  music->loop = true;
  auto* fx = source("Sfx", nullptr);
  device();  // the audio system starts here; the device counts frames from now
  e.frame(kFrame);
  music->Play();
  fx->PlayOneShot(AudioClips::get("coin"), 0.8f);
  ASSERT_EQ(device().played().size(), 2u);
  EXPECT_EQ(device().played()[0].clip, "tune");
  EXPECT_EQ(device().played()[0].source, "Background Music");
  EXPECT_FALSE(device().played()[0].oneShot);
  EXPECT_EQ(device().played()[1].clip, "coin");
  EXPECT_EQ(device().played()[1].source, "Sfx");
  EXPECT_TRUE(device().played()[1].oneShot);
  EXPECT_NEAR(device().played()[1].time, kFrame, 1e-6);
  EXPECT_TRUE(fx->isPlaying());

  e.runFor(3.0);  // six times round the loop
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(fx->isPlaying());  // the coin was heard once and ended
  EXPECT_EQ(device().playCount("tune"), 1);
  EXPECT_GT(rmsOf(device().lastBlock(), 0), 0.3f);
  // 181 frames of 1/60 s at 48 kHz: exactly 800 frames each, nothing lost to rounding.
  EXPECT_EQ(device().framesConsumed(), 181 * 800);
}

TEST_F(Audio, SoundRunsInUnscaledTimeAndHoldsForTheListenerPause) {
  auto* s = source("Music", tone("tune", 1.0f));
  auto* menu = source("Pause Menu", tone("menu", 2.0f));
  menu->ignoreListenerPause = true;
  s->Play();
  menu->Play();
  Time::timeScale = 0;
  e.runFor(0.5);
  EXPECT_NEAR(s->time(), 0.5f, 0.02f);
  AudioListener::pause = true;
  e.runFor(0.5);
  EXPECT_NEAR(s->time(), 0.5f, 0.02f);
  EXPECT_NEAR(menu->time(), 1.0f, 0.02f);
  menu->Stop();
  e.frame(kFrame);  // its fade-out
  e.frame(kFrame);
  EXPECT_TRUE(s->isPlaying());  // held, not ended: a playlist must not skip on a pause menu
  EXPECT_EQ(rmsOf(device().lastBlock(), 0), 0.0f);
  AudioListener::pause = false;
  e.runFor(0.6);
  EXPECT_FALSE(s->isPlaying());
  Time::timeScale = 1;
}

// The master limiter keeps a pile of loud sounds under its ceiling (below −1 dBFS) without
// clipping, and leaves a quiet sound as it is.
TEST_F(Audio, TheMasterLimiterKeepsPeaksBelowItsCeiling) {
  AudioClipPtr quiet = tone("quiet", 0.25f, 0.3f);
  auto* q = source("Quiet", quiet);
  q->PlayOneShot(quiet);
  device().resetLevels();
  e.frame(kFrame);
  const float alone = device().peak();
  EXPECT_GT(alone, 0.2f);
  EXPECT_LT(alone, 0.31f) << "a quiet sound is not touched";
  e.runFor(0.5);

  AudioClipPtr loud = tone("loud", 0.5f, 0.9f);
  auto* s = source("Loud", loud);
  for (int i = 0; i < 6; ++i) s->PlayOneShot(loud);
  device().resetLevels();
  for (int i = 0; i < 10; ++i) e.frame(kFrame);
  EXPECT_LE(device().peak(), AudioSystem::kLimiterCeiling + 1e-6f);
  EXPECT_LT(20.0f * std::log10(device().peak()), -1.0f);
  EXPECT_GT(device().peak(), 0.8f) << "limited, not silenced";
}

TEST_F(Audio, StopPauseDisableAndLayering) {
  AudioClipPtr clip = tone("beep", 1.0f, 0.25f);
  auto* s = source("Fx", clip);
  s->PlayOneShot(clip);
  e.frame(kFrame);
  float single = device().peak();
  s->PlayOneShot(clip);  // the same clip again layers a second copy over the first
  EXPECT_EQ(s->voiceCount(), 2);
  s->setTime(0);
  s->Stop();
  s->PlayOneShot(clip);
  s->PlayOneShot(clip);
  device().resetLevels();
  e.frame(kFrame);
  EXPECT_NEAR(device().peak(), 2 * single, 0.01f);

  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  e.frame(kFrame);  // fades out
  device().resetLevels();
  e.frame(kFrame);
  EXPECT_EQ(device().peak(), 0.0f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());

  // Disabling stops; enabling again replays the clip (play on awake).
  s->setEnabled(false);
  EXPECT_EQ(s->voiceCount(), 0);
  int errors = Log::errorCount();
  s->Play();
  EXPECT_EQ(Log::errorCount(), errors + 1);
  EXPECT_EQ(s->voiceCount(), 0);
  s->setEnabled(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(device().playCount("beep"), 5);

  // A destroyed source just goes quiet.
  Destroy(s->gameObject());
  e.frame(kFrame);
  e.frame(kFrame);
  e.frame(kFrame);
  EXPECT_EQ(e.system<AudioSystem>().voiceCount(), 0);
  EXPECT_EQ(rmsOf(device().lastBlock(), 0), 0.0f);
}

TEST_F(Audio, StopsPausesMutesAndRestartsNeverClick) {
  auto* s = source("Music", tone("tune", 1.0f));
  s->loop = true;
  s->Play();
  device().setCapture(true);
  const std::vector<std::function<void()>> steps = {
      [&] { s->Pause(); },   [&] { s->UnPause(); },           [&] { s->mute = true; },
      [&] { s->mute = false; }, [&] { AudioListener::pause = true; }, [&] { AudioListener::pause = false; },
      [&] { s->Play(); }, [&] { s->Stop(); }};
  e.frame(kFrame);
  for (auto& step : steps) {
    step();
    e.frame(kFrame);
    e.frame(kFrame);
  }
  const auto& out = device().capture();
  // The tone moves at most 0.029 a sample (twice that while a restart crosses the old sound with
  // the new one); a cut at these block edges would jump by 0.43.
  float largest = 0;
  for (size_t i = 2; i < out.size(); i += 2) largest = std::max(largest, std::fabs(out[i] - out[i - 2]));
  EXPECT_LT(largest, 0.07f);
  EXPECT_EQ(rmsOf(device().lastBlock(), 0), 0.0f);
  EXPECT_EQ(e.system<AudioSystem>().fadingCount(), 0);
}

TEST_F(Audio, PlayOnAwakeStartsOnceWhenASceneBuilderSetsTheClip) {
  SceneManager::registerScene("AudioBuilt", [](Scene&) {
    auto* s = GameObject::create("Background Music")->AddComponent<AudioSource>();
    s->clip = AudioClips::get("menuMusic");  // set after AddComponent: the builder holds Awake back
    s->loop = true;
  });
  ASSERT_TRUE(SceneManager::LoadScene("AudioBuilt"));
  e.flushSceneLoads();
  auto* s = GameObject::Find("Background Music")->GetComponent<AudioSource>();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(device().playCount("menuMusic"), 1);
  e.frame(kFrame);
  EXPECT_GT(rmsOf(device().lastBlock(), 0), 0.01f);
}

TEST_F(Audio, PitchTwoConsumesTheClipTwiceAsFast) {
  // A 44.1 kHz clip on a 48 kHz device: the resampling must keep real time either way.
  AudioClipPtr clip = tone("long", 4.0f, 0.5f, 44100);
  auto* normal = source("A", clip);
  auto* fast = source("B", clip);
  fast->pitch = 2;
  normal->Play();
  fast->Play();
  e.runFor(1.0);
  EXPECT_NEAR(normal->time(), 1.0f, 0.01f);
  EXPECT_NEAR(fast->time(), 2.0f, 0.02f);
  e.runFor(1.05);
  EXPECT_FALSE(fast->isPlaying());
  EXPECT_TRUE(normal->isPlaying());
}

TEST_F(Audio, DistantSourceIsQuieterAndPannedToItsSide) {
  auto* ears = GameObject::create("Camera");
  ears->AddComponent<AudioListener>();
  AudioClipPtr clip = tone("hum", 2.0f);
  auto* nearSrc = source("Near", clip, {0, 0, 2});
  auto* farSrc = source("Far", clip, {0, 0, 20});
  for (auto* s : {nearSrc, farSrc}) {
    s->spatialBlend = 1;
    s->minDistance = 1;
    s->loop = true;
  }
  nearSrc->Play();
  e.frame(kFrame);
  float nearRms = rmsOf(device().lastBlock(), 0);
  nearSrc->Stop();
  farSrc->Play();
  e.frame(kFrame);
  e.frame(kFrame);
  float farRms = rmsOf(device().lastBlock(), 0);
  EXPECT_NEAR(nearRms / farRms, 10.0f, 0.5f);  // minDistance / distance: 1/2 against 1/20

  farSrc->rolloffMode = AudioRolloffMode::Linear;
  farSrc->maxDistance = 15;
  e.frame(kFrame);
  e.frame(kFrame);
  EXPECT_EQ(rmsOf(device().lastBlock(), 0), 0.0f);  // beyond a linear source's reach

  // A source to the listener's right is louder on the right.
  farSrc->rolloffMode = AudioRolloffMode::Logarithmic;
  farSrc->transform()->setPosition({5, 0, 0});
  e.frame(kFrame);
  e.frame(kFrame);
  EXPECT_GT(rmsOf(device().lastBlock(), 1), 2 * rmsOf(device().lastBlock(), 0));
}

TEST_F(Audio, ListenerVolumeScalesEverythingAndCopiesStartSilent) {
  auto* s = source("Music", tone("tune", 1.0f));
  s->loop = true;
  s->playOnAwake = false;
  s->Play();
  e.frame(kFrame);
  float full = rmsOf(device().lastBlock(), 0);
  AudioListener::volume = 0.5f;
  e.frame(kFrame);
  e.frame(kFrame);
  EXPECT_NEAR(rmsOf(device().lastBlock(), 0), full * 0.5f, 0.01f);

  GameObject* copy = Instantiate(s->gameObject());
  auto* cs = copy->GetComponent<AudioSource>();
  ASSERT_TRUE(cs);
  EXPECT_EQ(cs->clip, s->clip);
  EXPECT_FALSE(cs->isPlaying());
}

TEST(AudioClipInput, BadBuffersAreRefusedOrRepaired) {
  Log::setQuiet(true);
  int errors = Log::errorCount();
  EXPECT_EQ(AudioClip::create("x", 3, 48000, std::vector<float>(6, 0.0f)), nullptr);
  EXPECT_EQ(AudioClip::create("x", 1, 22050, std::vector<float>(6, 0.0f)), nullptr);
  EXPECT_EQ(AudioClip::create("x", 2, 48000, std::vector<float>(5, 0.0f)), nullptr);
  EXPECT_EQ(AudioClip::create("x", 1, 48000, {}), nullptr);
  auto c = AudioClip::create("x", 1, 44100, {0.5f, std::nanf(""), 3.0f, -2.0f});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->data(), (std::vector<float>{0.5f, 0.0f, 1.0f, -1.0f}));
  EXPECT_EQ(Log::errorCount(), errors + 5);
  Log::setQuiet(false);
}

TEST(AudioRingBufferTest, WrapsAroundAndNeverOverfills) {
  AudioRingBuffer rb(6);  // rounds up to 8 frames
  ASSERT_EQ(rb.capacity(), 8u);
  std::vector<float> in(40), out(20, -1.0f);
  for (size_t i = 0; i < in.size(); ++i) in[i] = float(i);
  EXPECT_EQ(rb.write(in.data(), 5), 5u);
  EXPECT_EQ(rb.read(out.data(), 3), 3u);
  EXPECT_EQ(rb.write(in.data() + 10, 10), 6u);  // only 6 fit, across the end of the storage
  EXPECT_EQ(rb.queued(), 8u);
  EXPECT_EQ(rb.read(out.data(), 10), 8u);  // an empty queue gives what it has
  EXPECT_EQ(out[0], 6.0f);                 // frames 3, 4 of the first write...
  EXPECT_EQ(out[3], 9.0f);
  EXPECT_EQ(out[4], 10.0f);                // ...then the second write in order
  EXPECT_EQ(out[15], 21.0f);
  EXPECT_EQ(rb.read(out.data(), 1), 0u);
}

TEST(AudioRingBufferTest, ProducerAndConsumerThreadsKeepEveryFrameInOrder) {
  AudioRingBuffer rb(256);
  constexpr int kTotal = 200000;
  std::thread consumer([&] {
    std::vector<float> buf(2 * 100);
    int expected = 0;
    bool inOrder = true;
    while (expected < kTotal) {
      size_t n = rb.read(buf.data(), 100);
      for (size_t i = 0; i < n; ++i, ++expected)
        inOrder = inOrder && buf[2 * i] == float(expected) && buf[2 * i + 1] == -float(expected);
      if (n == 0) std::this_thread::yield();
    }
    EXPECT_TRUE(inOrder);
  });
  std::vector<float> chunk(2 * 64);
  int next = 0;
  while (next < kTotal) {
    int n = std::min(64, kTotal - next);
    for (int i = 0; i < n; ++i) {
      chunk[size_t(2 * i)] = float(next + i);
      chunk[size_t(2 * i + 1)] = -float(next + i);
    }
    size_t put = rb.write(chunk.data(), size_t(n));
    next += int(put);
    if (put == 0) std::this_thread::yield();
  }
  consumer.join();
}
