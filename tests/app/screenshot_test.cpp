// The real window, end to end: the built binary opens its window on an X server (a private
// Xvfb when there is no display), runs the test yard and writes a screenshot.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// Runs a program with extra environment entries (and some removed); stderr goes to a file.
int runProgram(const std::vector<std::string>& args, const std::vector<std::string>& setEnv,
               const std::vector<std::string>& unsetEnv, const std::string& stderrPath) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string key = entry.substr(0, entry.find('='));
    bool drop = false;
    for (auto& u : unsetEnv) drop = drop || key == u;
    for (auto& s : setEnv) drop = drop || key == s.substr(0, s.find('='));
    if (!drop) env.push_back(entry);
  }
  env.insert(env.end(), setEnv.begin(), setEnv.end());
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// An X server for the test: $DISPLAY when set, else a private Xvfb on a free display number.
class XServer {
 public:
  XServer() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
      display_ = d;
      return;
    }
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    std::string xvfb;
    for (const char* c : candidates)
      if (access(c, X_OK) == 0) xvfb = c;
    if (xvfb.empty()) return;
    for (int n = 120 + int(getpid() % 300); n < 900; ++n) {
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists(lock) || fs::exists(sock)) continue;
      std::string disp = ":" + std::to_string(n);
      std::vector<std::string> args = {xvfb, disp, "-screen", "0", "1024x1024x24", "-nolisten", "tcp"};
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      posix_spawn_file_actions_t fa;
      posix_spawn_file_actions_init(&fa);
      posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
      int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&fa);
      if (rc != 0) return;
      for (int i = 0; i < 100 && !fs::exists(sock); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {  // lost a race for the number: next one
          pid_ = 0;
          break;
        }
      }
      if (pid_ && fs::exists(sock)) {
        display_ = disp;
        return;
      }
      stop();
    }
  }
  ~XServer() { stop(); }
  const std::string& display() const { return display_; }

 private:
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
  }
  pid_t pid_ = 0;
  std::string display_;
};

class WindowRun : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("flurry-window-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// The GL driver and D-Bus keep a few allocations until exit; leak checks of our own code run in
// the unit tests, so the window runs skip them.
std::string asanForWindowRuns() {
  const char* a = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (a ? std::string(a) + ":" : "") + "detect_leaks=0";
}

// The RGBA pixels of a screenshot of the default 540 x 960 window (null when unreadable).
unsigned char* loadWindowShot(const std::string& png, int& w, int& h) {
  int n = 0;
  unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  return px;
}

TEST_F(WindowRun, ScreenshotShowsAColourfulScene) {
  XServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server: DISPLAY is unset and Xvfb cannot be started";
  std::string png = (dir / "shot.png").string(), err = (dir / "stderr.txt").string();
  int rc = runProgram({FLURRY_BINARY, "--screenshot", png, "--run-seconds", "2", "--scene", "TestYard", "--data-dir", dir.string()},
                      {"DISPLAY=" + x.display(), "LIBGL_ALWAYS_SOFTWARE=1", asanForWindowRuns()}, {"WAYLAND_DISPLAY"}, err);
  ASSERT_EQ(rc, 0) << readFile(err);
  int w = 0, h = 0;
  unsigned char* px = loadWindowShot(png, w, h);
  ASSERT_NE(px, nullptr) << "no readable PNG at " << png;
  std::set<unsigned> colours;
  for (int i = 0; i < w * h; i += 7) colours.insert(unsigned(px[i * 4]) << 16 | unsigned(px[i * 4 + 1]) << 8 | px[i * 4 + 2]);
  // Top centre, between the HUD pieces, is sky: bluer than it is red.
  const unsigned char* sky = px + (size_t(h) / 5 * size_t(w) + size_t(w) / 2 - 160) * 4;
  EXPECT_GT(int(sky[2]), int(sky[0]));
  // The yard's UI, laid out for the 1080x1920 reference and drawn at half scale here: a few
  // of its pixels show the UI renderer at work.
  auto at = [&](int x, int y) { return px + (size_t(y) * size_t(w) + size_t(x)) * 4; };
  auto is = [&](int x, int y, unsigned rgb) {
    const unsigned char* p = at(x, y);
    int d = std::max({std::abs(int(p[0]) - int(rgb >> 16 & 255)), std::abs(int(p[1]) - int(rgb >> 8 & 255)),
                      std::abs(int(p[2]) - int(rgb & 255))});
    return d <= 4;
  };
  // The pause button: 65 px square at the top right, centre (490, 45), corners rounded 16 px.
  EXPECT_TRUE(is(490, 70, 0xFF8FA3)) << "inside the pink pause button, below its label";
  EXPECT_TRUE(is(460, 45, 0xFF8FA3)) << "inside the button's straight edge";
  EXPECT_FALSE(is(459, 14, 0xFF8FA3)) << "outside the button's rounded corner";
  // The toast button: 210 x 65 px, centred 165 px above the bottom.
  EXPECT_TRUE(is(180, 795, 0x59B7FF)) << "left of the blue button's label";
  stbi_image_free(px);
  EXPECT_GT(colours.size(), 64u);
}

// A script plays in the window as it does headless; its shot is of the window.
TEST_F(WindowRun, AScriptsShotIsTheWindow) {
  XServer x;
  if (x.display().empty()) GTEST_SKIP() << "no X server: DISPLAY is unset and Xvfb cannot be started";
  std::string png = (dir / "scripted.png").string(), err = (dir / "stderr.txt").string();
  const std::string script = (dir / "steps.txt").string();
  std::ofstream(script) << "wait 1\nshot " << png << "\nquit\n";
  int rc = runProgram({FLURRY_BINARY, "--script", script, "--scene", "TestYard", "--data-dir", dir.string()},
                      {"DISPLAY=" + x.display(), "LIBGL_ALWAYS_SOFTWARE=1", asanForWindowRuns()}, {"WAYLAND_DISPLAY"}, err);
  ASSERT_EQ(rc, 0) << readFile(err);
  int w = 0, h = 0;
  unsigned char* px = loadWindowShot(png, w, h);
  ASSERT_NE(px, nullptr) << "no readable PNG at " << png;
  stbi_image_free(px);
}

TEST_F(WindowRun, WithoutADisplayItSaysWhatToDo) {
  // No display at all, and a display nobody serves: both end at once with one line of advice.
  int unserved = 9900;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(unserved))) ++unserved;
  struct { const char* what; std::vector<std::string> set; } cases[] = {
      {"DISPLAY unset", {}},
      {"DISPLAY unserved", {"DISPLAY=:" + std::to_string(unserved)}},
  };
  for (auto& c : cases) {
    std::string err = (dir / "stderr.txt").string();
    std::vector<std::string> env = c.set;
    env.push_back(asanForWindowRuns());
    std::vector<std::string> unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    if (c.set.empty()) unset.push_back("DISPLAY");
    // A short run, so a window opened somewhere unseen ends the test instead of hanging it.
    int rc = runProgram({FLURRY_BINARY, "--data-dir", dir.string(), "--run-seconds", "0.2"}, env, unset, err);
    EXPECT_EQ(rc, 2) << c.what;
    std::string text = readFile(err);
    EXPECT_NE(text.find("DISPLAY"), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find("--headless"), std::string::npos) << c.what << ": " << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.what << ": " << text;
  }
}

}  // namespace
