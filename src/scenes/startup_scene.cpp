// The start-up scene (build index 0): it starts the app-wide services — the sound registry, the
// ad service with its AdMob side, the remote configuration and SolarEngine, all kept across every
// later load — shows the timed loading bar, and a second in hands over to "GamePlay" through the
// loading screen, asking for the start-up app-open ad as it goes. A flake drifts while it does.
#include <cmath>

#include "ads/start_up_m_rec.h"
#include "audio/audio_setup.h"
#include "audio/setting.h"
#include "flow/loading_script.h"
#include "flow/max_starter.h"
#include "platform/slider.h"
#include "platform/text.h"
#include "platform/ui_builder.h"
#include "scenes/ad_test_scenes.h"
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
  auto* starter = splash->AddComponent<MaxStarter>();
  starter->nextSceneName = "GamePlay";
  starter->appOpenAtStartUp = true;
  AudioSetup::createAudioManager();
  createAdServices();

  GameObject* canvas = UiBuilder::canvas("StartupCanvas", 5);
  UiBuilder::image(canvas, "Back", {0.5f, 0.5f}, {1080 * 2, 1920 * 2}, {}, Color::hex(0xDCEEF8));
  Text* title = UiBuilder::text(canvas, "Title", {0.5f, 0.5f}, {900, 220}, {0, 260}, "FLURRY", 150);
  title->color = Color::hex(0x2B3A55);
  Text* note = UiBuilder::text(canvas, "Loading", {0.5f, 0.5f}, {900, 90}, {0, -150}, "Loading...", 52);
  note->color = Color::hex(0x5A6A88);
  GameObject* barHolder = UiBuilder::rect(canvas, "LoadingBar", {0.5f, 0.5f}, {700, 60}, {0, -250});
  barHolder->SetActive(false);
  Slider* bar = UiBuilder::slider(barHolder, "Bar", {0.5f, 0.5f}, {700, 60}, {}, Color::hex(0xB8C8E0), Color::hex(0x4CC46A));
  auto* loading = barHolder->AddComponent<LoadingScript>();
  loading->slider = bar;
  // Full as the hand-over starts: the bar shows the wait, not the load.
  loading->fillTime = 1.0f;
  barHolder->SetActive(true);
  // The stored music and sound switches hold from the first frame.
  GameObject::create("Settings")->AddComponent<Setting>();
  GameObject* mrec = GameObject::create("StartUpMRec");
  mrec->AddComponent<StartUpMRec>();
}

}  // namespace flurry::scenes
