#include <gtest/gtest.h>

#include "platform/button.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/object.h"
#include "platform/toast.h"
#include "scenes/test_yard.h"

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

  GameObject* player = GameObject::Find("Player");
  ASSERT_NE(player, nullptr);
  Vector3 before = player->transform()->localPosition;
  Joystick::setScripted(1.0f, 0.0f);
  e.runFor(0.5);
  Joystick::clearScripted();
  Vector3 after = player->transform()->localPosition;
  EXPECT_NEAR(after.x - before.x, 3.0f, 0.3f) << "full right for half a second at 6 units/s";
}
