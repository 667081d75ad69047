// `flurry --bench audio`: what sound costs the main thread. It synthesises every clip (start-up
// cost), then mixes a busy race's worth of sound (music, the rolling loop, racers' 3D effects and
// a stream of one-shots) frame by frame and reports the mixing time per frame.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/json_line.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "scenes/bench_registry.h"

namespace flurry::bench {
namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::string runAudio(const BenchOptions& opt) {
  const int frames = opt.frames > 0 ? opt.frames : 3600;
  auto t0 = std::chrono::steady_clock::now();
  AudioClips::preload();
  const double synthMs = msSince(t0);

  Engine e;
  e.createScene("Bench");
  AudioSystem& audio = e.system<AudioSystem>();
  auto mixer = audio.mixer("Game");
  auto music = mixer->addGroup("Music");
  auto sfx = mixer->addGroup("SFX");
  GameObject::create("Camera")->AddComponent<AudioListener>();

  auto* bgm = GameObject::create("Background Music")->AddComponent<AudioSource>();
  bgm->clip = AudioClips::get("raceMusic");
  bgm->loop = true;
  bgm->outputAudioMixerGroup = music;
  bgm->Play();
  std::vector<AudioSource*> racers;
  for (int i = 0; i < 4; ++i) {
    auto* go = GameObject::create("Racer" + std::to_string(i));
    go->transform()->setPosition({float(i * 3 - 4), 0, 6});
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioClips::get("rollingBall");
    s->loop = true;
    s->spatialBlend = 1;
    s->pitch = 0.9f + 0.07f * float(i);
    s->outputAudioMixerGroup = sfx;
    s->Play();
    racers.push_back(s);
  }
  const char* shots[] = {"place", "hit", "coin", "pop", "cheer", "button"};
  std::vector<float> block;
  double mixMs = 0;
  int peakVoices = 0;
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < 4; ++i) racers[size_t(i)]->PlayOneShot(AudioClips::get(shots[(f + i) % 6]), 0.5f);  // every racer, every frame: far busier than a race
    auto m0 = std::chrono::steady_clock::now();
    audio.mix(800, block);  // one 1/60 s frame at 48 kHz
    mixMs += msSince(m0);
    peakVoices = std::max(peakVoices, audio.voiceCount());
  }
  return JsonLine()
      .text("bench", "audio")
      .fixed("synthMs", synthMs, 1)
      .integer("frames", frames)
      .integer("peakVoices", peakVoices)
      .fixed("mixUsPerFrame", mixMs * 1000.0 / frames, 1)
      .fixed("realtimeFactor", (frames / 60.0) * 1000.0 / mixMs, 0)
      .str();
}

const Registrar reg("audio", runAudio);

}  // namespace
}  // namespace flurry::bench
