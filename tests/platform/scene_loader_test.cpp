/*
 * Drives scene changes behind a cover, and a loading bar, through the engine's frames. LoaderTest
 * registers two scenes that each create one named object, so the active scene's name and the
 * objects found tell which side of the swap the game is on. A load starts covered, fills its
 * progress, swaps scenes under the cover and then uncovers. LoadingBarTest checks the bar's
 * timing, restart and callback by itself.
 */
#include <gtest/gtest.h>

#include "platform/loader.h"
#include "platform/log.h"
#include "ui_fixture.h"

using namespace flurry;
using flurry::testing::UiFixture;

class LoaderTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    SceneManager::registerScene("LoaderFrom", [](Scene&) { GameObject::create("fromThing"); });
    SceneManager::registerScene("LoaderTo", [](Scene&) { GameObject::create("toThing"); });
    SceneManager::LoadScene("LoaderFrom");
    // LoadScene only queues the change; flushing carries it out, so each test starts with
    // LoaderFrom active.
    e.flushSceneLoads();
  }
};

TEST_F(LoaderTest, CoversLoadsAndUncoversInRealTime) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    Time::timeScale = scale;
    // The first pass goes from LoaderFrom to LoaderTo and the frozen second pass goes back, so
    // each load really changes the scene.
    const std::string target = scale == 1.0f ? "LoaderTo" : "LoaderFrom";
    ASSERT_TRUE(SceneLoader::load(target));
    EXPECT_TRUE(SceneLoader::isLoading());
    EXPECT_FLOAT_EQ(SceneLoader::coverAlpha(), 1);
    frame();
    // The cover is up and catches the pointer before anything is loaded.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    float lastProgress = 0;
    std::string sceneWhileFilling = SceneManager::GetActiveScene()->name();
    int frames = 0;
    // The frame cap keeps a load that never swaps from hanging the test. At scale 0 the loop is
    // skipped and the runFor below spans the rest of the load.
    while (SceneManager::GetActiveScene()->name() == sceneWhileFilling && frames < 300 && scale == 1.0f) {
      EXPECT_GE(SceneLoader::progress(), lastProgress);
      EXPECT_FLOAT_EQ(SceneLoader::coverAlpha(), 1);  // never a glimpse of the swap
      lastProgress = SceneLoader::progress();
      frame();
      ++frames;
    }
    if (scale == 1.0f) {
      EXPECT_GT(frames, 20);  // about 0.6 s of filling
      EXPECT_NE(GameObject::Find("toThing"), nullptr);
      EXPECT_EQ(GameObject::Find("fromThing"), nullptr);
    }
    e.runFor(1.5);
    EXPECT_FALSE(SceneLoader::isLoading());
    EXPECT_FLOAT_EQ(SceneLoader::coverAlpha(), 0);
    EXPECT_FLOAT_EQ(SceneLoader::progress(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), target);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  }
}

TEST_F(LoaderTest, RefusesUnknownScenesAndASecondLoadMeanwhile) {
  Log::setQuiet(true);
  int errors = Log::errorCount();
  EXPECT_FALSE(SceneLoader::load("NoSuchScene"));
  EXPECT_FALSE(SceneLoader::load(999));
  EXPECT_FALSE(SceneLoader::isLoading());
  EXPECT_TRUE(SceneLoader::load("LoaderTo"));
  EXPECT_FALSE(SceneLoader::load("LoaderFrom"));
  EXPECT_EQ(Log::errorCount(), errors + 3);
  Log::setQuiet(false);
  e.runFor(2.0);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "LoaderTo");
}

class LoadingBarTest : public UiFixture {};

TEST_F(LoadingBarTest, FillsOverItsTimeThenCallsBackOnce) {
  auto* cv = canvas();
  auto* go = rect(cv, {0.5f, 0.5f}, {600, 60});
  auto* slider = go->AddComponent<Slider>();
  auto* bar = go->AddComponent<LoadingBar>();
  bar->slider = slider;
  bar->deactivateAfterCompletion = true;
  int done = 0;
  bar->begin(1.0f, [&] { ++done; });
  e.runFor(0.5);
  EXPECT_NEAR(bar->progress(), 0.5f, 0.05f);
  EXPECT_NEAR(slider->normalizedValue(), bar->progress(), 1e-6f);
  // Beginning again starts from empty with the full time.
  bar->begin(1.0f, [&] { ++done; });
  EXPECT_FLOAT_EQ(slider->value(), 0);
  e.runFor(0.9);
  // 1.4 s have now passed since the first begin, so a count of 0 shows that the restart dropped
  // the first callback too.
  EXPECT_EQ(done, 0);
  e.runFor(0.2);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(go->activeSelf());

  // No time at all: full and hidden at once.
  go->SetActive(true);
  bar->begin(0, [&] { ++done; });
  // No frame runs between begin and this check: with a zero duration the callback comes before
  // begin returns.
  EXPECT_EQ(done, 2);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
  EXPECT_FALSE(go->activeSelf());
}
