// The game binary against a real config server on 127.0.0.1: what one launch activates the next
// one reads, and a server that never answers does not hold the start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dev_server.h"
#include "run_binary.h"

namespace fs = std::filesystem;
using flurry::DevServer;
using flurry::DevServerBehaviour;
using flurry::test::jsonField;
using flurry::test::runFlurry;

namespace {
struct RemoteConfigBinary : ::testing::Test {
  fs::path dir;
  DevServer server;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("flurry-remote-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    server.serveText("/config", R"({"parameters":{"showDirectInterAd":true,"showCrossPromo":true,"_gamePlayAdTimeString":"25"}})");
    ASSERT_TRUE(server.start(0));
  }
  void TearDown() override {
    server.stop();
    fs::remove_all(dir);
  }
  flurry::test::RunResult launch(const std::string& extra = "") {
    return runFlurry("--headless --seed 7 --run-seconds 30 --dump-ad-flags --data-dir '" + dir.string() +
                     "' --remote-config " + server.url("/config") + " " + extra);
  }
  static std::string flags(const std::string& out) {
    const auto at = out.find("{\"ad_flags\":");
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
  }
};
}  // namespace

TEST_F(RemoteConfigBinary, WhatOneLaunchActivatesTheNextReads) {
  const auto first = launch();
  ASSERT_EQ(first.exitCode, 0) << first.out;
  // Nothing was active yet: every flag reads false and the interval keeps its start.
  EXPECT_EQ(jsonField(flags(first.out), "showDirectInterAd"), "false") << first.out;
  EXPECT_EQ(jsonField(flags(first.out), "showCrossPromo"), "false");
  EXPECT_EQ(jsonField(flags(first.out), "_gamePlayAdTimeString"), "60");
  const auto second = launch();
  ASSERT_EQ(second.exitCode, 0) << second.out;
  EXPECT_EQ(jsonField(flags(second.out), "showDirectInterAd"), "true") << second.out;
  EXPECT_EQ(jsonField(flags(second.out), "showCrossPromo"), "true");
  EXPECT_EQ(jsonField(flags(second.out), "_gamePlayAdTimeString"), "25");
  EXPECT_EQ(server.requestCount(), 2);
}

// The start-up scene hands over on time whatever the server does, and a launch that never got an
// answer is the same world as one with no server at all.
TEST_F(RemoteConfigBinary, AServerThatNeverAnswersDoesNotHoldTheStart) {
  server.setBehaviour({DevServerBehaviour::Mode::Hang});
  const auto hung = launch();
  ASSERT_EQ(hung.exitCode, 0) << hung.out;
  EXPECT_EQ(jsonField(hung.out, "scene"), "GamePlay");
  EXPECT_LT(std::stod(jsonField(hung.out, "wall_seconds")), 8.0);
  EXPECT_EQ(jsonField(flags(hung.out), "showCrossPromo"), "true") << "starting values";
  fs::remove_all(dir);
  const auto none = runFlurry("--headless --seed 7 --run-seconds 30 --data-dir '" + dir.string() + "'");
  EXPECT_EQ(jsonField(none.out, "hash"), jsonField(hung.out, "hash"));
}
