#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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

// A log file that stops taking lines (a full disk, a file-size limit) is said once on stderr,
// and the game goes on. Run in a child, which keeps the limit and the redirected stderr to itself.
TEST(Log, AFailedWriteToTheLogFileIsSaidOnceOnStderr) {
  char pattern[] = "/tmp/flurry-log-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  EXPECT_EXIT(
      {
        std::ofstream(dir + "/flurry.log") << std::string(64 * 1024, 'x');
        const int err = ::open((dir + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, 2);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 16 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        if (!Log::setFile(dir + "/flurry.log")) ::_exit(10);
        Log::setQuiet(true);
        for (int i = 0; i < 5; ++i) Log::error("line " + std::to_string(i));
        Log::setFile("");
        std::ifstream in(dir + "/stderr");
        int notices = 0;
        for (std::string line; std::getline(in, line);)
          if (line.find("writing to the log file failed (File too large)") != std::string::npos) ++notices;
        ::_exit(notices == 1 ? 0 : 20 + notices);
      },
      ::testing::ExitedWithCode(0), "");
  std::filesystem::remove_all(dir);
}
