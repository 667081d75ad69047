/*
 * Checks that the two start components load the next scene after a wait, and that a loading bar
 * fills over its set time. The target scene creates an object named "arrived", so finding it shows
 * that the load went through. Time is stepped in frames of 1/60 s, so waits are written as frame
 * counts.
 */
#include <gtest/gtest.h>

#include "flow/loading_script.h"
#include "flow/max_starter.h"
#include "flow/splash.h"
#include "platform/object.h"
#include "platform/scene_loader.h"
#include "platform/slider.h"
#include "platform/ui_builder.h"

using namespace flurry;

namespace {
struct StartupFixture : ::testing::Test {
  Engine e;
  void SetUp() override {
    SceneManager::registerScene("StartNext", [](Scene&) { GameObject::create("arrived"); });
    e.createScene("T");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(1.0f / 60.0f);
  }
};
}  // namespace

TEST_F(StartupFixture, SplashAndMaxStarterHandOverAfterTheirWaits) {
  // The second count runs on from the first: arrival is due by frame 95 (about 1.6 s) or frame 205
  // (about 3.4 s).
  struct Case {
    bool maxStarter;
    int framesBefore;  // still here after these
    int framesAfter;   // arrived after these (loading cover included)
  } cases[] = {{false, 5, 90}, {true, 55, 150}};
  for (const Case& c : cases) {
    Engine fresh;
    fresh.createScene("T");
    GameObject* go = GameObject::create("start");
    if (c.maxStarter) {
      go->AddComponent<MaxStarter>()->nextSceneName = "StartNext";
    } else {
      go->AddComponent<Splash>()->nextSceneName = "StartNext";
    }
    for (int i = 0; i < c.framesBefore; ++i) fresh.frame(1.0f / 60.0f);
    EXPECT_FALSE(SceneLoader::isLoading()) << "still waiting, max starter " << c.maxStarter;
    for (int i = 0; i < c.framesAfter; ++i) fresh.frame(1.0f / 60.0f);
    EXPECT_NE(GameObject::Find("arrived"), nullptr) << "max starter " << c.maxStarter;
  }
}

TEST_F(StartupFixture, LoadingBarFillsFromEmptyEachTimeAndZeroCompletesAtOnce) {
  GameObject* canvas = UiBuilder::canvas("C");
  Slider* bar = UiBuilder::slider(canvas, "Bar", {0.5f, 0.5f}, {600, 60}, {}, Color::black(), Color::white());
  GameObject* holder = GameObject::create("Loading");
  // Inactive while it is set up, so the first activation already finds its slider and duration.
  holder->SetActive(false);
  auto* ls = holder->AddComponent<LoadingScript>();
  ls->slider = bar;
  ls->fillTime = 1.0f;
  ls->deactivateAfterCompletion = true;
  // Round two starts with the bar left full, so reading 0 proves that activation resets it.
  for (int round = 0; round < 2; ++round) {
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f) << "round " << round;
    EXPECT_FLOAT_EQ(bar->maxValue, 1.0f);
    frames(30);
    EXPECT_NEAR(bar->value(), 0.5f, 0.05f);
    EXPECT_TRUE(holder->activeSelf());
    // 30 + 35 frames are about 1.08 s, just past the 1 s fill.
    frames(35);
    EXPECT_FALSE(holder->activeSelf()) << "hidden once full";
    EXPECT_FLOAT_EQ(ls->fillTime, 1.0f) << "the authored duration is back";
  }
  // No frame runs after this activation, so completion has to happen inside SetActive itself.
  ls->fillTime = 0;
  holder->SetActive(true);
  EXPECT_FALSE(holder->activeSelf()) << "a zero-length fill completes at once";
}
