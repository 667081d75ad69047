// The start-up scene. Until the race scene exists it only shows that the frame loop runs: a
// flake drifts and turns, and the scene counts its frames.
#include "platform/object.h"
#include "platform/hasher.h"
#include "platform/random.h"
#include "platform/scene_loader.h"
#include "audio/audio_setup.h"
#include "ads/admob_manager.h"
#include "ads/max_ad_manager.h"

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

// Opens the next scene through the loading screen on its first frame.
struct Splash : Component {
  std::string nextScene = "TestYard";
  void Start() override { SceneLoader::load(nextScene); }
};

void buildStartup(Scene&) {
  GameObject* splash = GameObject::create("Splash");
  splash->AddComponent<Drift>();
  splash->AddComponent<Splash>();
  // The app-wide sound registry lives from here on, across every later load.
  AudioSetup::createAudioManager();
  // So is the ad service, with AdMob as its second network.
  GameObject* ads = GameObject::create("MaxAdManager");
  auto* max = ads->AddComponent<MaxAdManager>();
  max->admobManager = ads->AddComponent<AdmobManager>();
}

}  // namespace flurry::scenes
