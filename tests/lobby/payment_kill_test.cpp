// A game killed in the middle of paying into the lobby's drop points: the store opens clean,
// and every payment it holds kept its coins and its progress together.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "lobby/lobby_fixture.h"
#include "lobby/lobby_pilot.h"
#include "platform/log.h"
#include "scenes/lobby_scene.h"

using namespace flurry;

namespace {

class KilledWhilePaying : public flurry::test::LobbyFixture {
 protected:
  static constexpr int kCoins = 2500;

  // The child: the lobby under its autopilot, writing the count of payments to `fd` as they
  // are made, until it is killed.
  [[noreturn]] void payUntilKilled(int fd) {
    if (!PlayerPrefs::open(file)) ::_exit(2);
    open();
    // No customers and so no pieces that turn into coins: what was paid is all that moved.
    for (GameObject* c : GameObject::FindGameObjectsWithTag("NPC")) c->SetActive(false);
    player()->AddComponent<LobbyPilot>();
    int reported = 0;
    for (;;) {
      frames(1);
      const int payments = ShopManager::instance ? ShopManager::instance->paidThisVisit / 100 : reported;
      if (payments != reported && ::write(fd, &payments, sizeof payments) != ssize_t(sizeof payments)) ::_exit(3);
      reported = payments;
    }
  }
};

TEST_F(KilledWhilePaying, EveryKillLeavesTheCoinsAndTheProgressTogether) {
  std::mt19937 pick(17);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    PlayerPrefs::deleteAll();
    MyPlayerPrefs::setCoins(kCoins);
    PlayerPrefs::close();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const int killAfter = std::uniform_int_distribution<int>(1, 23)(pick);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      payUntilKilled(fds[1]);
    }
    ::close(fds[1]);
    int payments = 0, n = 0;
    while (payments < killAfter && ::read(fds[0], &n, sizeof n) == ssize_t(sizeof n)) payments = n;
    // Somewhere in the frames after that payment, perhaps inside the next one's write.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(pick)));
    ::kill(child, SIGKILL);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the lobby exited with " << WEXITSTATUS(status);
    ASSERT_GE(payments, killAfter);

    const int errors = Log::errorCount();
    ASSERT_TRUE(PlayerPrefs::open(file));
    EXPECT_EQ(Log::errorCount(), errors) << Log::last(LogLevel::Error);
    for (const auto& f : std::filesystem::directory_iterator(dir))
      EXPECT_EQ(f.path().filename().string().find(".corrupt-"), std::string::npos) << f.path();
    int paidIn = 0;
    for (int i = 0; i < 5; ++i) {
      const int progress = MyPlayerPrefs::getCashProgress(i, 0);
      paidIn += progress;
      EXPECT_EQ(MyPlayerPrefs::getShopObject(i) == 1, progress == scenes::kLobbyPrices[i]) << "drop point " << i;
    }
    EXPECT_GE(paidIn, killAfter * 100);
    EXPECT_EQ(MyPlayerPrefs::getCoins() + paidIn, kCoins) << "coins " << MyPlayerPrefs::getCoins() << ", paid in " << paidIn;
  }
}

}  // namespace
