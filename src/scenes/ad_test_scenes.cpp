/*
 * Builds three scenes for trying out ads in code, and the object that carries the ad services. Two
 * of the builders reset the render settings and make sure the services exist before laying out
 * their screens; the wheel's builder does neither, since it opens over a scene that is already
 * running. Buttons reach their component through a Ref that is tested on each click, so a click
 * after the component has gone does nothing. The registration at the end hands the builders to the
 * scene manager by name.
 */
#include "scenes/ad_test_scenes.h"

#include <functional>
#include <string>

#include "ads/admob_manager.h"
#include "ads/ads_testing.h"
#include "ads/lucky_wheel.h"
#include "ads/max_ad_manager.h"
#include "ads/remote_config_script.h"
#include "ads/solar_config.h"
#include "flow/backseen.h"
#include "platform/image.h"
#include "platform/object.h"
#include "platform/rect_transform.h"
#include "platform/render_world.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/ui_builder.h"
#include "scenes/panel_kit.h"

namespace flurry::scenes {

using namespace panel_kit;

void createAdServices() {
  // Both test scenes call this on every build, so without the check, going from one to the other
  // would add a second set of services.
  if (MaxAdManager::Instance) return;
  GameObject* ads = GameObject::create("MaxAdManager");
  auto* max = ads->AddComponent<MaxAdManager>();
  max->admobManager = ads->AddComponent<AdmobManager>();
  // After the ad service, whose flags it writes; kept with it, so a late answer still lands.
  ads->AddComponent<RemoteConfig_Script>();
  // SolarEngine lives with the ad service, so its reports outlast the start-up scene.
  ads->AddComponent<SolarConfig>();
}

namespace {

void backdrop(GameObject* canvas, Color c) {
  UiBuilder::image(canvas, "Back", {0.5f, 0.5f}, {1080 * 6, 1920 * 3}, {}, c);
}

void buildAdsTesting(Scene&) {
  RenderWorld::current().settings = RenderSettings{};
  createAdServices();
  GameObject* canvas = UiBuilder::canvas("AdsTestingCanvas", 10);
  backdrop(canvas, Color::hex(0xE9EEF7));
  Text* title = UiBuilder::text(canvas, "Title", {0.5f, 1.0f}, {1000, 120}, {0, -300}, "AD TESTS", 80);
  title->color = kInk;
  auto* t = GameObject::create("AdsTesting")->AddComponent<AdsTesting>();
  // The click handlers outlive this function, so they hold a Ref to the component instead of the
  // raw pointer.
  Ref<AdsTesting> self(t);
  using Op = void (AdsTesting::*)();
  // One row per button: the method's name doubles as the object's name and its label, and the
  // member pointer is what the click calls. A new test needs only a new row here.
  struct Entry {
    const char* name;
    Op op;
    Color color;
  } ops[] = {
      {"ShowMainMenuInter", &AdsTesting::ShowMainMenuInter, kBlue},
      {"ShowGamePlayInter", &AdsTesting::ShowGamePlayInter, kBlue},
      {"ShowMainMenuReward", &AdsTesting::ShowMainMenuReward, kPurple},
      {"ShowGameWithAd", &AdsTesting::ShowGameWithAd, kPurple},
      {"ShowDebugger", &AdsTesting::ShowDebugger, kGrey},
      {"showbanner", &AdsTesting::showbanner, kGo},
      {"Gpshowbannermax", &AdsTesting::Gpshowbannermax, kGo},
      {"showappopen", &AdsTesting::showappopen, kOrange},
      {"showbigbanner", &AdsTesting::showbigbanner, kGo},
      {"destrorybanner", &AdsTesting::destrorybanner, kRed},
      {"showlangfu", &AdsTesting::showlangfu, kGrey},
      {"nextscene", &AdsTesting::nextscene, kOrange},
      {"staticBanner", &AdsTesting::staticBanner, kGo},
      {"loadcollapBanner", &AdsTesting::loadcollapBanner, kGo},
      {"collapsibleBanner", &AdsTesting::collapsibleBanner, kGo},
      {"MaxBanner", &AdsTesting::MaxBanner, kGo},
  };
  // Two columns of buttons between the title and the banners' strip.
  const int n = int(sizeof ops / sizeof ops[0]);
  for (int i = 0; i < n; ++i) {
    // A copy, because the table is local to this function; the handler below likewise captures the
    // member pointer by value.
    const Entry e = ops[i];
    const float x = (i % 2 == 0) ? -250.0f : 250.0f;
    // Integer division puts two entries on each row. Entries 0 and 1 share y = 560, and entry 15
    // is on row 7 at 560 - 1050 = -490, so more rows continue further down.
    const float y = 560.0f - float(i / 2) * 150.0f;
    Button* b = UiBuilder::button(canvas, e.name, {0.5f, 0.5f}, {470, 125}, {x, y}, e.name, e.color, [self, op = e.op] {
      clickSound();
      if (AdsTesting* a = self.get()) (a->*op)();
    });
    // The labels are method names of very different lengths, so the text may shrink to fit, but
    // not below size 24.
    if (Text* label = b->gameObject()->GetComponentInChildren<Text>()) {
      label->bestFit = true;
      label->minFontSize = 24;
    }
  }
}

void buildGpScene(Scene&) {
  RenderWorld::current().settings = RenderSettings{};
  createAdServices();
  GameObject* canvas = UiBuilder::canvas("GpSceneCanvas", 10);
  backdrop(canvas, Color::hex(0xDCF3E4));
  Text* title = UiBuilder::text(canvas, "Title", {0.5f, 0.5f}, {1000, 140}, {0, 260}, "GAMEPLAY AD TEST", 70);
  title->color = kInk;
  auto* back = GameObject::create("backseen")->AddComponent<backseen>();
  Ref<backseen> self(back);
  iconButton(canvas, "shiftbackseen", {520, 160}, {0, -40}, "BACK", "arrow", kBlue, [self] {
    if (self) self->shiftbackseen();
  });
}

void buildLuckyWheel(Scene&) {
  // Opened on top of another scene: its own canvas above that scene's panels.
  GameObject* canvas = UiBuilder::canvas("LuckyWheelCanvas", 40);
  // The wheel component sits on the panel's root, while everything drawn below hangs from its
  // card.
  Panel p = panel(canvas, "LuckyWheelPanel", "LUCKY WHEEL", kPurple, {860, 1100});
  auto* wheel = p.root->AddComponent<LuckyWheel>();
  GameObject* ring = UiBuilder::rect(p.card, "Wheel", {0.5f, 0.5f}, {640, 640}, {0, 90});
  UiBuilder::image(ring, "Rim", {0.5f, 0.5f}, {660, 660}, {}, kCardEdge, 0, "circle")->raycastTarget = false;
  const Color colors[] = {kGold, kBlue, kGo, kRed, kOrange, kPurple, kGrey, Color::hex(0xFF8FA3)};
  // The wheel's own prize list decides how many discs there are. They are appended in the same
  // order, so segments[i] shows prizes[i]; the colours repeat after eight. Each disc is created at
  // the ring's centre, and the wheel receives the discs and a radius.
  for (std::size_t i = 0; i < wheel->prizes.size(); ++i) {
    Image* disc = UiBuilder::image(ring, "Segment" + std::to_string(i), {0.5f, 0.5f}, {150, 150}, {}, colors[i % 8], 0, "circle");
    disc->raycastTarget = false;
    Text* t = UiBuilder::text(disc->gameObject(), "Prize", {0.5f, 0.5f}, {140, 80}, {}, std::to_string(wheel->prizes[i]), 52);
    t->raycastTarget = false;
    wheel->segments.push_back(RectTransform::of(disc->gameObject()));
  }
  UiBuilder::image(ring, "Hub", {0.5f, 0.5f}, {160, 160}, {}, Color::white(), 0, "coin")->raycastTarget = false;
  // The pointer over the top segment.
  UiBuilder::image(ring, "Pointer", {0.5f, 0.5f}, {70, 70}, {0, 360}, kRed, 0, "star")->raycastTarget = false;
  wheel->radius = 240;
  wheel->result = cardText(p.card, "Result", {0, -300}, {700, 90}, "One spin, one prize", 52);
  Ref<LuckyWheel> w(wheel);
  wheel->spinButton = iconButton(p.card, "SpinButton", {460, 150}, {0, -420}, "SPIN", "play", kGo, [w] {
    if (w) w->Spin();
  });
  iconButton(p.card, "CloseWheelButton", {110, 110}, {380, 500}, "", "cross", kRed, [w] {
    if (w) w->Close();
  });
}

}  // namespace

void registerAdTestScenes() {
  SceneManager::registerScene("AdsTesting", buildAdsTesting);
  SceneManager::registerScene("gpscene", buildGpScene);
  SceneManager::registerScene("LuckyWheel", buildLuckyWheel);
}

}  // namespace flurry::scenes
