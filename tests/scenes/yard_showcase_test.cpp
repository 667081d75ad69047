#include <gtest/gtest.h>

#include "flow/hub_panels.h"
#include "ads/max_ad_manager.h"
#include "platform/ads.h"
#include "platform/button.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/object.h"
#include "platform/toast.h"
#include "platform/text.h"
#include "scenes/test_yard.h"
#include "scenes/build_list.h"
#include "scenes/test_yard.h"
#include "state/my_player_prefs.h"

using namespace flurry;

namespace {
Button* findButton(const std::string& name) {
  GameObject* go = GameObject::Find(name);
  return go ? go->GetComponent<Button>() : nullptr;
}
}  // namespace

// The yard is the shell's showcase: its buttons, toast, pause and joystick must work together.
TEST(YardShowcase, ButtonsToastPauseAndSteering) {
  Engine e;
  Input::reset();
  ASSERT_TRUE(SceneManager::LoadScene(kTestYardScene));
  e.flushSceneLoads();
  e.frame(1.0f / 60.0f);

  Button* hi = findButton("ToastButton");
  ASSERT_NE(hi, nullptr);
  hi->click();
  EXPECT_EQ(Toast::current(), "Let it snow!");

  Button* pause = findButton("PauseButton");
  ASSERT_NE(pause, nullptr);
  pause->click();
  EXPECT_EQ(Time::timeScale, 0.0f);
  Button* resume = findButton("ResumeButton");
  ASSERT_NE(resume, nullptr) << "the pause panel shows its resume button";
  resume->click();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(GameObject::Find("ResumeButton"), nullptr) << "and hides again";
  // Escape does what the pause button does, and again to resume, through the freeze.
  for (float expected : {0.0f, 1.0f}) {
    Input::feedKey(Key::Escape, true);
    e.frame(1.0f / 60.0f);
    Input::feedKey(Key::Escape, false);
    e.frame(1.0f / 60.0f);
    EXPECT_EQ(Time::timeScale, expected);
  }

  GameObject* player = GameObject::Find("Player");
  ASSERT_NE(player, nullptr);
  Vector3 before = player->transform()->localPosition;
  Joystick::setScripted(1.0f, 0.0f);
  e.runFor(0.5);
  Joystick::clearScripted();
  Vector3 after = player->transform()->localPosition;
  EXPECT_NEAR(after.x - before.x, 3.0f, 0.3f) << "full right for half a second at 6 units/s";
}

// The free-coins offer in the yard goes through the ad service's test network and pays once.
TEST(YardShowcase, FreeCoinsOfferPaysThroughARewardedVideo) {
  Engine e;
  Input::reset();
  scenes::registerGameScenes();
  AdSandbox::resetStatics();
  AdSandbox::setHeadless(true);
  AdSandbox::setFillOverride(1.0f);
  ASSERT_TRUE(SceneManager::LoadScene("Startup"));  // the ad service lives there
  e.flushSceneLoads();
  e.runFor(2.0);  // past the hand-over to the race scene
  ASSERT_TRUE(SceneManager::LoadScene(kTestYardScene));
  e.flushSceneLoads();
  // The ad service starts and loads its rewarded video.
  e.runFor(2.0);
  for (int i = 0; i < 60 * 30 && !(MaxAdManager::Instance && MaxAdManager::Instance->IsRewardReady()); ++i)
    e.frame(1.0f / 60.0f);
  ASSERT_NE(findButton("ShowFreeCoinsButton"), nullptr);
  int before = MyPlayerPrefs::getCoins();
  findButton("ShowFreeCoinsButton")->click();
  e.runFor(1.0);  // the panel slides in
  ASSERT_NE(findButton("FreeCoinsButton"), nullptr);
  findButton("FreeCoinsButton")->click();
  e.runFor(20.0);  // the video plays to its end and closes
  EXPECT_EQ(MyPlayerPrefs::getCoins(), before + HubPanels::kFreeCoins);
  EXPECT_EQ(GameObject::Find("CoinText")->GetComponent<Text>()->text,
            "$ " + std::to_string(before + HubPanels::kFreeCoins));
  AdSandbox::resetStatics();
}
