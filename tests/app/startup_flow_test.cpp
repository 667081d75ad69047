// A fresh start as a player meets it: the start-up screen with its bar, the menu within 4 s,
// and the settings panel working from the menu (its switch remembered for the next run).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "run_binary.h"

namespace fs = std::filesystem;
using flurry::test::jsonField;
using flurry::test::runFlurry;

namespace {

TEST(StartupFlow, AFreshStartShowsTheBarThenTheMenuWithinFourSecondsAndTheSettingsWork) {
  const fs::path dir = fs::temp_directory_path() / ("flurry-startup-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string data = "--data-dir '" + dir.string() + "'";
  auto early = runFlurry("--headless --seed 7 --run-seconds 0.5 " + data);
  EXPECT_EQ(jsonField(early.out, "scene"), "Startup") << early.out;

  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "steps.txt";
  std::ofstream(script) << "wait 4\npress SettingsButton\npress MusicToggle\npress CloseSettingsButton\nquit\n";
  auto run = runFlurry("--headless --seed 7 --script '" + script.string() + "' " + data);
  EXPECT_NE(run.out.find("{\"press\":\"SettingsButton\",\"ok\":true}"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("{\"press\":\"MusicToggle\",\"ok\":true}"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("{\"press\":\"CloseSettingsButton\",\"ok\":true}"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"scene\":\"GamePlay\""), std::string::npos) << run.out;
  auto dump = runFlurry("--prefs dump " + data);
  EXPECT_NE(dump.out.find(R"({"key":"Music","type":"string","value":"false"})"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find(R"({"key":"Sound","type":"string","value":"true"})"), std::string::npos) << dump.out;
  fs::remove_all(dir);
}

}  // namespace
