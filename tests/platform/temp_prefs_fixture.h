#pragma once
// Fixture for tests of code that keeps state in the preference store: each test gets its own
// temp folder and a real store file in it; the store is closed and the folder removed after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/prefs.h"

namespace flurry::test {

class TempPrefsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setQuiet(true);
    std::string pattern = (std::filesystem::temp_directory_path() / "flurry-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = (dir / "prefs.db").string();
  }
  void TearDown() override {
    PlayerPrefs::close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Log::setQuiet(false);
  }
  /// Closes and reopens the store file, as the next run of the game would.
  void reopen() {
    PlayerPrefs::close();
    ASSERT_TRUE(PlayerPrefs::open(file));
  }

  std::filesystem::path dir;  ///< the test's own folder, removed after the test
  std::string file;           ///< store file inside it (not opened by SetUp)
};

}  // namespace flurry::test
