#include <gtest/gtest.h>

#include "app/script_run.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_fixture.h"

using namespace flurry;
using flurry::app::pressButton;

// A script presses as a finger would: a button under an offer or an announcement left up is not
// reached (it used to be, so a script could start a race beneath a panel a player must close).
class ScriptPress : public flurry::testing::UiFixture {
 protected:
  int clicks = 0;
  GameObject* menu = nullptr;
  GameObject* offer = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    menu = canvas(0);
    UiBuilder::button(menu, "StartButton", {0.5f, 0.3f}, {400, 160}, {}, "Play", Color::white(), [this] { ++clicks; });
    auto* top = canvas(10);
    offer = UiBuilder::fill(top, "BonusLevelPanel");
    UiBuilder::cover(offer, "Shade", Color(0, 0, 0, 0.6f));
    UiBuilder::button(offer, "CloseBonusButton", {0.5f, 0.5f}, {300, 120}, {}, "No thanks", Color::white(),
                      [this] { offer->SetActive(false); });
    frame();
  }
};

TEST_F(ScriptPress, AButtonUnderAPanelIsCoveredUntilThePanelCloses) {
  EXPECT_EQ(pressButton("StartButton"),
            R"({"press":"StartButton","ok":false,"why":"covered","by":"BonusLevelPanel/Shade"})");
  EXPECT_EQ(clicks, 0);
  // Closing the panel and pressing at once, in one step of the script, with no frame between.
  EXPECT_EQ(pressButton("CloseBonusButton"), R"({"press":"CloseBonusButton","ok":true})");
  EXPECT_EQ(pressButton("StartButton"), R"({"press":"StartButton","ok":true})");
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptPress, AButtonIsPressedThroughItsOwnLabel) {
  offer->SetActive(false);
  frame();
  // The builder's label lies on top of the button's centre; a finger there still presses it.
  EXPECT_EQ(pressButton("StartButton"), R"({"press":"StartButton","ok":true})");
  EXPECT_EQ(clicks, 1);
}
