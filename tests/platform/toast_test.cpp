/*
 * Checks a toast's text and drawn quads over real time, including replacement and a scene change.
 * The text reads empty once the toast's time is up, so Toast::current() tells whether one is
 * showing.
 */
#include <gtest/gtest.h>

#include "platform/toast.h"
#include "ui_fixture.h"

using namespace flurry;
using flurry::testing::UiFixture;

class ToastTest : public UiFixture {};

TEST_F(ToastTest, ShowsForThreeRealSecondsEvenWhenFrozen) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    Time::timeScale = scale;
    Toast::show("Reward Granted!");
    EXPECT_EQ(Toast::current(), "Reward Granted!");
    e.runFor(2.9);
    EXPECT_EQ(Toast::current(), "Reward Granted!");
    // Drawn at the bottom centre: a panel, then glyphs above it.
    const auto& quads = e.system<UiSystem>().drawList().quads;
    ASSERT_GT(quads.size(), 10u);
    const UiQuad& panel = quads[0];
    EXPECT_NEAR(panel.rect.x + panel.rect.w / 2, 540, 0.5f);
    // Here y grows downward, so a top edge past 1440 of 1920 puts the panel in the bottom quarter.
    EXPECT_GT(panel.rect.y, 1920 * 0.75f);
    EXPECT_GT(panel.cornerRadius, 0);
    for (size_t i = 1; i < quads.size(); ++i) {
      EXPECT_GE(quads[i].rect.x, panel.rect.x);
      EXPECT_LE(quads[i].rect.x + quads[i].rect.w, panel.rect.x + panel.rect.w);
    }
    // Brings the total to 3.05 s, just past the three seconds.
    e.runFor(0.15);
    EXPECT_EQ(Toast::current(), "");
    EXPECT_TRUE(e.system<UiSystem>().drawList().quads.empty());
  }
}

TEST_F(ToastTest, NewestReplacesOlderAndRestartsTheClock) {
  Toast::show("first");
  e.runFor(2.0);
  Toast::show("second");
  EXPECT_EQ(Toast::current(), "second");
  // This is four seconds after the first toast but two after the second, so the text stays only if
  // the clock restarted.
  e.runFor(2.0);
  EXPECT_EQ(Toast::current(), "second");
  e.runFor(1.1);
  EXPECT_EQ(Toast::current(), "");
}

TEST_F(ToastTest, SurvivesASceneLoad) {
  SceneManager::registerScene("ToastNext", [](Scene&) {});
  Toast::show("kept");
  ASSERT_TRUE(SceneManager::LoadScene("ToastNext"));
  frame();
  EXPECT_EQ(Toast::current(), "kept");
  EXPECT_FALSE(e.system<UiSystem>().drawList().quads.empty());
}
