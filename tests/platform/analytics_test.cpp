/*
 * Checks that logged events reach both a file of JSON lines in a chosen folder and a bounded list
 * in memory. setDataDir opens the file, or closes it when given an empty path; logEvent feeds both
 * places, and lines() reads the file back. The log and the clock are static, so the fixture resets
 * them around each test.
 */
#include "platform/analytics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/time.h"

using namespace flurry;

namespace {

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setQuiet(true);
    std::string pattern = (std::filesystem::temp_directory_path() / "flurry-analytics-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `dir` can be set only after it has succeeded.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    Analytics::setDataDir("");
    Analytics::clear();
    savedTime = Time::unscaledTime;
  }
  void TearDown() override {
    // Closes the file before its folder is removed below.
    Analytics::setDataDir("");
    Analytics::clear();
    Time::unscaledTime = savedTime;
    std::error_code ec;
    // The error_code form reports a failed removal in `ec` rather than throwing out of the
    // teardown.
    std::filesystem::remove_all(dir, ec);
    Log::setQuiet(false);
  }
  // Opens the file anew on each call, so it sees only what has reached the file. A missing file
  // gives an empty list.
  std::vector<std::string> lines() const {
    std::ifstream in(dir / Analytics::kFileName);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  std::filesystem::path dir;
  double savedTime = 0;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineOfTheFixedShape) {
  ASSERT_TRUE(Analytics::setDataDir(dir.string()));
  EXPECT_EQ(Analytics::filePath(), (dir / Analytics::kFileName).string());
  // Times are written with three decimals: 12.3456 becomes 12.346 and 13.0 becomes 13.000.
  Time::unscaledTime = 12.3456;
  ASSERT_TRUE(Analytics::logEvent("Normal_Mode_Level0_Start"));
  Time::unscaledTime = 13.0;
  ASSERT_TRUE(Analytics::logEvent("ad_impression", {{"ad_platform", "applovin"},
                                                    {"value", 1.5},
                                                    {"count", 3},
                                                    {"odd \"key\"", "line\nbreak \\ tab\t\x01"},
                                                    {"broken", std::numeric_limits<double>::quiet_NaN()},
                                                    {"value", 9.0}}));

  const std::vector<std::string> got = lines();
  // Two lines for two events also shows that the line break inside a value was escaped, not
  // written raw.
  ASSERT_EQ(got.size(), 2u);
  // Each line ends with its record's id; the rest is fixed.
  const std::regex idTail(R"(,"id":"[0-9a-f]{32}"\}$)");
  for (const std::string& l : got) EXPECT_TRUE(std::regex_search(l, idTail)) << l;
  // The id differs for each record, so it is cut off and the closing brace put back before the
  // exact comparison.
  auto withoutId = [&](const std::string& l) { return std::regex_replace(l, idTail, "}"); };
  EXPECT_EQ(withoutId(got[0]), R"({"t":12.346,"event":"Normal_Mode_Level0_Start","params":{}})");
  // Parameters keep the order they were given in, a NaN becomes null because JSON has no such
  // number, and the second "value" is gone.
  EXPECT_EQ(withoutId(got[1]), R"({"t":13.000,"event":"ad_impression","params":{"ad_platform":"applovin","value":1.5,)"
                               R"("count":3,"odd \"key\"":"line\nbreak \\ tab\t\u0001","broken":null}})");
  EXPECT_NE(nlohmann::json::parse(got[0])["id"], nlohmann::json::parse(got[1])["id"]);
  // Any JSON reader takes the lines back as written.
  const nlohmann::json j = nlohmann::json::parse(got[1]);
  EXPECT_EQ(j["params"]["odd \"key\""], "line\nbreak \\ tab\t\x01");
  EXPECT_EQ(j["params"]["value"], 1.5) << "a repeated key keeps its first value";

  const std::vector<AnalyticsEvent> kept = Analytics::recent();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1].name, "ad_impression");
  // Six pairs went in; the repeated key leaves five.
  EXPECT_EQ(kept[1].params.size(), 5u);
  EXPECT_EQ(kept[1].line, got[1]);
  EXPECT_EQ(Analytics::count("Normal_Mode_Level0_Start"), 1);
}

TEST_F(AnalyticsTest, ReopeningAppendsToWhatEarlierRunsLogged) {
  ASSERT_TRUE(Analytics::setDataDir(dir.string()));
  Analytics::logEvent("first_run");
  Analytics::setDataDir("");  // the app closes
  Analytics::logEvent("while_closed");
  ASSERT_TRUE(Analytics::setDataDir(dir.string()));
  Analytics::logEvent("second_run");

  const std::vector<std::string> got = lines();
  // Two and not three: an event logged while no folder is set is not written later, when the file
  // is opened again.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(got[0].find("\"first_run\""), std::string::npos);
  EXPECT_NE(got[1].find("\"second_run\""), std::string::npos);
  EXPECT_EQ(Analytics::count("while_closed"), 1) << "kept in memory while no folder is set";
}

TEST_F(AnalyticsTest, LinesAreOnDiskAsSoonAsTheyAreLogged) {
  ASSERT_TRUE(Analytics::setDataDir(dir.string()));
  Analytics::logEvent("GoldRush_Start");
  // Read back while the sink still holds the file open, as a crash right now would leave it.
  ASSERT_EQ(lines().size(), 1u);
}

TEST_F(AnalyticsTest, BadNamesAreRefusedWithOneLogLine) {
  ASSERT_TRUE(Analytics::setDataDir(dir.string()));
  // The length 5 keeps the NUL and the x after it in the string; without it the text would end at
  // "nul" and be a valid name.
  for (const std::string& bad : {std::string(), std::string("level\n1"), std::string("tab\there"),
                                std::string("nul\0x", 5), std::string("del\x7f")}) {
    SCOPED_TRACE(bad);
    const int errors = Log::errorCount();
    EXPECT_FALSE(Analytics::logEvent(bad));
    EXPECT_EQ(Log::errorCount(), errors + 1);
  }
  // A refused name leaves no trace in memory or in the file.
  EXPECT_TRUE(Analytics::recent().empty());
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(Analytics::logEvent("quote\"and_ümlaut")) << "printable text of any kind is fine";
  EXPECT_EQ(nlohmann::json::parse(lines().at(0))["event"], "quote\"and_ümlaut");
}

TEST_F(AnalyticsTest, UnopenableFolderKeepsEventsInMemory) {
  const int errors = Log::errorCount();
  // The parent folder doesn't exist either, and setDataDir fails instead of creating the path.
  EXPECT_FALSE(Analytics::setDataDir((dir / "missing" / "deeper").string()));
  EXPECT_EQ(Log::errorCount(), errors + 1);
  EXPECT_EQ(Analytics::filePath(), "");
  // True means the event was accepted, not that it reached a file.
  EXPECT_TRUE(Analytics::logEvent("Normal_Mode_Level3_Complete"));
  EXPECT_EQ(Analytics::count("Normal_Mode_Level3_Complete"), 1);
}

TEST_F(AnalyticsTest, MemoryKeepsOnlyTheLatestEvents) {
  // Five more than fit, so e0 to e4 drop out and e5 is the oldest left, whatever the limit is.
  const int total = int(Analytics::kKeptEvents) + 5;
  for (int i = 0; i < total; ++i) Analytics::logEvent("e" + std::to_string(i));
  const std::vector<AnalyticsEvent> kept = Analytics::recent();
  ASSERT_EQ(kept.size(), Analytics::kKeptEvents);
  EXPECT_EQ(kept.front().name, "e5");
  EXPECT_EQ(kept.back().name, "e" + std::to_string(total - 1));
}

}  // namespace
