#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/game_play_manager.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/render_world.h"
#include "platform/snow_trail.h"
#include "platform/ui.h"
#include "race/cameramovement.h"
#include "race/emoji_controller.h"
#include "race/player_controller.h"
#include "scenes/race_hud.h"

using namespace flurry;

namespace {

class RaceCamera : public ::testing::Test {
 protected:
  Engine e;
  static constexpr float kDt = 1.0f / 60.0f;
  GamePlayManager* gm = nullptr;

  void SetUp() override {
    Log::setQuiet(true);
    RenderWorld::install();
    e.createScene("T");
    Random::seed(77);
    // The race manager only as a place to read the racers from: kept from running its opening.
    gm = GameObject::create("Race")->AddComponent<GamePlayManager>();
    gm->setEnabled(false);
  }
  void TearDown() override {
    Time::timeScale = 1;
    Log::setQuiet(false);
  }
  void run(double s) { e.runFor(s, kDt); }
  GameObject* at(const char* name, Vector3 p) {
    GameObject* g = GameObject::create(name);
    g->transform()->localPosition = p;
    return g;
  }
  // A racer with its name tag; a player carries a (resting) player component.
  EmojiController* racer(const std::string& name, bool player) {
    GameObject* g = GameObject::create(name);
    if (player) g->AddComponent<PLayerController>()->setEnabled(false);
    return attachEmoji(g)->GetComponent<EmojiController>();
  }
  static std::vector<GameObject*> shown(const EmojiController* t) {
    std::vector<GameObject*> out;
    for (auto* list : {&t->hitEmojis, &t->cheerEmojis, &t->winEmojis})
      for (const Ref<GameObject>& i : *list)
        if (i && i->activeSelf()) out.push_back(i.get());
    return out;
  }
};

// The rig keeps the offset taken when the race opened, follows whichever character is on the
// track, and hides the panels and ranking markers.
TEST_F(RaceCamera, RigFollowsTheCurrentCharacterWithTheOpeningOffset) {
  GameObject* a = at("CharA", {1, 0, 0});
  GameObject* b = at("CharB", {10, 0, 4});
  gm->player = {a, b};
  GameObject* rigObject = at("Rig", {0, 5, -8});
  auto* rig = rigObject->AddComponent<cameramovement>();
  GameObject* won = GameObject::create("Won");
  GameObject* lost = GameObject::create("Lost");
  GameObject* first = GameObject::create("First");
  rig->won = won;
  rig->gamelost = lost;
  rig->firstbot = first;
  auto* second = at("Rig2", {})->AddComponent<cameramovement>();
  EXPECT_EQ(cameramovement::Instance.get(), rig) << "the first rig stays the instance";

  a->transform()->localPosition = {2, 0, 0};
  run(0.1);
  EXPECT_EQ(rigObject->transform()->position(), Vector3(0, 5, -8)) << "no following before setVal";
  rig->setVal();
  EXPECT_TRUE(rig->aa);
  EXPECT_EQ(rig->offset, Vector3(-2, 5, -8));
  EXPECT_FALSE(won->activeSelf() || lost->activeSelf() || first->activeSelf());

  a->transform()->localPosition = {3, 1, 6};
  run(0.1);
  EXPECT_EQ(rigObject->transform()->position(), Vector3(1, 6, -2));
  gm->currentPlayer = 1;  // a character change
  run(0.1);
  EXPECT_EQ(rigObject->transform()->position(), Vector3(8, 5, -4));
  gm->currentPlayer = 5;  // no such character: the rig stays put
  run(0.1);
  EXPECT_EQ(rigObject->transform()->position(), Vector3(8, 5, -4));
  Destroy(second->gameObject());
}

// The player's tag says PLAYER and shows the meter; a bot's says USER and a number from 10 to
// 999 and never PLAYER, whatever the dice.
TEST_F(RaceCamera, TagsNameThePlayerAndNumberTheBots) {
  EmojiController* player = racer("Player", true);
  std::vector<EmojiController*> bots;
  for (int i = 0; i < 60; ++i) bots.push_back(racer("Bot" + std::to_string(i), false));
  run(0.05);
  EXPECT_EQ(player->name->text, "PLAYER");
  EXPECT_TRUE(player->ballScale->transform()->parent()->gameObject()->activeSelf());
  EXPECT_TRUE(shown(player).empty());
  EXPECT_EQ(player->gameObject()->transform()->parent()->gameObject()->GetComponent<PLayerController>()->emoji.get(), player);
  for (EmojiController* b : bots) {
    const std::string& t = b->name->text;
    ASSERT_EQ(t.rfind("USER", 0), 0u) << t;
    const int n = std::stoi(t.substr(4));
    EXPECT_GE(n, 10);
    EXPECT_LE(n, 999);
    EXPECT_EQ(std::to_string(n), t.substr(4)) << "plain decimal";
    EXPECT_FALSE(b->ballScale->transform()->parent()->gameObject()->activeSelf()) << "a bot has no meter";
  }
}

// A knock-down's timer clears a cheer made 1 s later: the cheer shows for 1 s only. Each icon
// pops from nothing to full size over 1 s.
TEST_F(RaceCamera, AReactionsTimerHidesTheNextOne) {
  EmojiController* tag = racer("Bot", false);
  run(0.05);
  tag->hit();
  auto first = shown(tag);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]->transform()->localScale, Vector3::zero());
  EXPECT_NE(std::find(tag->hitEmojis.begin(), tag->hitEmojis.end(), Ref<GameObject>(first[0])), tag->hitEmojis.end());
  run(1.0);
  EXPECT_NEAR(first[0]->transform()->localScale.x, 1.0f, 1e-3f);

  tag->cheer();
  auto now = shown(tag);
  ASSERT_EQ(now.size(), 2u) << "a cheer does not clear the knock-down icon";
  run(0.5);
  EXPECT_GT(shown(tag).size(), 0u);
  run(0.55);
  EXPECT_TRUE(shown(tag).empty()) << "2 s after the knock-down every icon is gone";
  run(1.0);  // the cheer's own timer runs out with nothing to hide
  tag->win();
  run(1.9);
  EXPECT_EQ(shown(tag).size(), 1u);
  run(0.2);
  EXPECT_TRUE(shown(tag).empty());
}

// The player fills its meter with the snow stock every frame and reacts on its own tag.
TEST_F(RaceCamera, ThePlayerDrivesItsTag) {
  GameObject* g = GameObject::create("Player");
  auto* trail = g->AddComponent<SnowTrail>();
  auto* player = g->AddComponent<PLayerController>();
  player->trailRenderer = trail;
  auto* tag = attachEmoji(g)->GetComponent<EmojiController>();
  run(0.05);
  trail->totalLengthDrawn = 0.4f;
  run(0.05);
  EXPECT_FLOAT_EQ(tag->ballScale->fillAmount, 0.4f);
  player->Death();
  auto icons = shown(tag);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_NE(std::find(tag->hitEmojis.begin(), tag->hitEmojis.end(), Ref<GameObject>(icons[0])), tag->hitEmojis.end());
  run(0.05);
  EXPECT_FLOAT_EQ(tag->ballScale->fillAmount, 0.0f) << "a knock-down spends the stock";
}

TEST_F(RaceCamera, TagTurnsToThePlayerCamera) {
  EmojiController* tag = racer("Bot", false);
  GameObject* cam = at("PlayerCam", {0, 3, -10});
  gm->playerVCam = cam->AddComponent<FollowCamera>();
  run(0.05);
  Vector3 toCam = (cam->transform()->position() - tag->transform()->position()).normalized();
  EXPECT_GT(Vector3::Dot(tag->transform()->forward(), toCam), 0.999f);
  gm->playerVCam = nullptr;  // no camera: the tag keeps its turn
  run(0.05);
  EXPECT_GT(Vector3::Dot(tag->transform()->forward(), toCam), 0.999f);
}

}  // namespace
