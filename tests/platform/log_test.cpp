#include <gtest/gtest.h>

#include "platform/log.h"

using namespace flurry;

TEST(Log, CountsErrorsAndKeepsLastLine) {
  Log::setQuiet(true);
  int before = Log::errorCount();
  Log::error("level file broken");
  Log::info("loaded");
  EXPECT_EQ(Log::errorCount(), before + 1);
  EXPECT_EQ(Log::last(LogLevel::Error), "level file broken");
  EXPECT_EQ(Log::last(LogLevel::Info), "loaded");
  Log::setQuiet(false);
}
