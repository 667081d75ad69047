#pragma once
// The "GoldRush" scene as the offers open it, in a fresh engine with its own store, for tests of
// the run, the runner and the yard's pieces. No ad service runs here, so every video reward is
// granted at once, as with ads switched off.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "goldrush/gold_battery.h"
#include "goldrush/gold_reward_video_bar.h"
#include "goldrush/gold_rush_manager.h"
#include "goldrush/player_cont.h"
#include "platform/analytics.h"
#include "platform/joystick.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "scenes/build_list.h"
#include "state/race_request.h"
#include "../platform/temp_prefs_fixture.h"

namespace flurry::test {

struct GoldYardFixture : TempPrefsFixture {
  std::unique_ptr<Engine> e;

  void SetUp() override {
    TempPrefsFixture::SetUp();
    ASSERT_TRUE(PlayerPrefs::open(file));
    Analytics::setDataDir(dir.string());
    Analytics::clear();  // events() counts this test's only
    RaceRequest::clear();
  }
  void TearDown() override {
    e.reset();
    Joystick::clearScripted();
    RaceRequest::clear();
    Time::resetHolds();
    Analytics::setDataDir("");
    TempPrefsFixture::TearDown();
  }
  /// Opens the scene for the run `mode` (GoldRush or Monster) as the next visit would.
  GoldRushManager& open(RaceMode mode = RaceMode::GoldRush) {
    e.reset();
    Time::resetHolds();
    e = std::make_unique<Engine>();
    scenes::registerGameScenes();
    beforeScene(mode);
    RaceRequest::open({mode});
    EXPECT_TRUE(SceneManager::LoadScene("GoldRush"));
    e->flushSceneLoads();
    run(2.0f / 60.0f);
    EXPECT_TRUE(GoldRushManager::instance);
    return *GoldRushManager::instance;
  }
  /// What a fixture sets up in the fresh engine before the scene opens (nothing here).
  virtual void beforeScene(RaceMode) {}
  /// Runs `seconds` of 60 Hz frames.
  void run(float seconds) {
    for (int i = 0, n = int(seconds * 60.0f + 0.5f); i < n; ++i) e->frame(1.0f / 60.0f);
  }
  PlayerCont& runner() { return *PlayerCont::instance; }
  /// Home battery i of the yard.
  GoldBattery* battery(int i) {
    GameObject* g = GameObject::Find("Battery" + std::to_string(i));
    return g ? g->GetComponent<GoldBattery>() : nullptr;
  }
  /// Puts n home batteries on the pile, as touching them would.
  void carry(int n, int from = 0) {
    for (int i = from; i < from + n; ++i) runner().pickUp(battery(i)->coll.get());
  }
  /// Stands the runner at a spot of the yard's ground.
  void standAt(Vector3 p) {
    runner().transform()->setPosition({p.x, 0.05f, p.z});
    Physics::SyncTransforms();
  }
  /// The yard's showing reward bar, made a good or bad bar of `value` (2 with `mult`: times two).
  static GoldRewardVideoBar& bar(int value, bool mult = false) {
    GoldRewardVideoBar& b = *GoldRewardVideoBar::instance;
    b.setRandom();
    b.giveVal = value;
    b.isMult = mult;
    b.isShowAd = value > 0;
    return b;
  }
  /// Events of `name` logged so far.
  static int events(const std::string& name) {
    int n = 0;
    for (const AnalyticsEvent& ev : Analytics::recent()) n += ev.name == name;
    return n;
  }
};

}  // namespace flurry::test
