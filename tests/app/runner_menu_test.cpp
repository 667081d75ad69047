#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/options.h"
#include "app/race_run.h"
#include "extras/power_ups_manager.h"
#include "flow/game_play_manager.h"
#include "platform/analytics.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "state/my_player_prefs.h"
#include "state/race_request.h"
#include "../flow/race_scene.h"
#include "../platform/temp_prefs_fixture.h"

using namespace flurry;

namespace {

// The runner (and so the soak and --autoplay) starts a main race as a player does: whatever
// came up over the menu as the race scene opened is turned down first. It used to press the
// start button beneath an offer, or start the race with the shop still up over it.
struct RunnerMenu : test::TempPrefsFixture {
  std::unique_ptr<Engine> e;

  void SetUp() override {
    TempPrefsFixture::SetUp();
    ASSERT_TRUE(PlayerPrefs::open(file));
    Analytics::setDataDir(dir.string());
    RaceRequest::clear();
    PowerUpsManager::counter = PowerUpsManager::shopCounter = 0;
    PowerUpsManager::shopDisplayed = false;
    PlayerPrefs::SetInt(MyPlayerPrefs::Tutorial, 1);
    PlayerPrefs::SetString(MyPlayerPrefs::FirstTime, "true");
  }
  void TearDown() override {
    app::setAutoplay("off");
    e.reset();
    RaceRequest::clear();
    Analytics::setDataDir("");
    TempPrefsFixture::TearDown();
  }
  static bool shown(GameObject* g) { return g && g->activeInHierarchy(); }
};

TEST_F(RunnerMenu, WhatCoversTheStartButtonIsTurnedDownBeforeTheRaceStarts) {
  struct Case {
    const char* what;
    int level;
    bool openShop;
  };
  for (const Case c : {Case{"the bonus offer", 2, false}, Case{"the offer over the shop", 2, true},
                       Case{"the Hurdles announcement", 1, false}}) {
    SCOPED_TRACE(c.what);
    MyPlayerPrefs::setSelectedLevel(c.level);
    PlayerPrefs::SetInt(MyPlayerPrefs::HurdleIntroduced, 0);
    PowerUpsManager::counter = 0;
    GamePlayManager& gm = test::openRaceScene(e);
    if (c.openShop) gm.openShop();
    GameObject* hurdlesNews = GameObject::Find("HurdlesUnlockedPanel");
    const bool covered = shown(gm.powerUps->bonusLevelPanel.get()) || shown(hurdlesNews);
    ASSERT_TRUE(covered) << "the scene opened with something over its menu";

    app::Options o;
    o.headless = true;
    o.autoplay = "pilot";
    app::RaceDriver race(o);
    for (int f = 0; f < 30 && !gm.raceStarted; ++f) {
      e->frame(1.0f / 60.0f);
      race.step();
    }
    EXPECT_TRUE(gm.raceStarted);
    EXPECT_FALSE(shown(gm.powerUps->bonusLevelPanel.get()));
    EXPECT_FALSE(shown(gm.shopPanel.get()));
    EXPECT_FALSE(shown(hurdlesNews));
    app::setAutoplay("off");
  }
}

}  // namespace
