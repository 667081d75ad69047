// The start-up scene (build index 0): it starts the app-wide services — the sound registry and
// the ad service, both kept across every later load — and hands over to the next scene
// through the loading screen. A flake drifts while it does.
#include <cmath>

#include "ads/admob_manager.h"
#include "ads/max_ad_manager.h"
#include "ads/remote_config_script.h"
#include "audio/audio_setup.h"
#include "flow/splash.h"
#include "platform/hasher.h"
#include "platform/object.h"
#include "platform/random.h"

namespace flurry::scenes {

namespace {
struct Drift : Component {
  float t = 0;
  int updates = 0;
  void Awake() override { t = Random::range(0.0f, 6.0f); }
  void Update() override {
    t += Time::deltaTime;
    ++updates;
    transform()->localPosition = {std::sin(t) * 2.0f, 1.0f + 0.25f * std::sin(t * 2.0f), 0};
    transform()->Rotate({0, 45.0f * Time::deltaTime, 0});
  }
  void hashState(Hasher& h) const override { h.add(updates); }
};
}  // namespace

void buildStartup(Scene&) {
  GameObject* splash = GameObject::create("Splash");
  splash->AddComponent<Drift>();
  splash->AddComponent<Splash>()->nextSceneName = "GamePlay";
  AudioSetup::createAudioManager();
  GameObject* ads = GameObject::create("MaxAdManager");
  auto* max = ads->AddComponent<MaxAdManager>();
  max->admobManager = ads->AddComponent<AdmobManager>();
  // After the ad service, whose flags it writes; kept with it, so a late answer still lands.
  ads->AddComponent<RemoteConfig_Script>();
}

}  // namespace flurry::scenes
