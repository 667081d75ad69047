#pragma once
// Runs the built flurry binary as a player or a checking script would, and collects what it
// printed and how it exited.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace flurry::test {

struct RunResult {
  int exitCode = -1;
  std::string out;  // stdout, and stderr too when asked
};

/// Runs FLURRY_BINARY with `args` (shell words, already quoted as needed).
inline RunResult runFlurry(const std::string& args, bool withStderr = false, const std::string& env = "") {
  std::string cmd = env + " " FLURRY_BINARY " " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

/// The value of a string field in a one-line JSON object ("" when missing).
inline std::string jsonField(const std::string& line, const std::string& key) {
  auto k = line.find("\"" + key + "\":");
  if (k == std::string::npos) return "";
  auto v = k + key.size() + 3;
  if (v < line.size() && line[v] == '"') {
    auto end = line.find('"', v + 1);
    return line.substr(v + 1, end - v - 1);
  }
  auto end = line.find_first_of(",}", v);
  return line.substr(v, end - v);
}

/// The race options that open each main level, and each Boss and Hurdles layout.
inline const std::vector<std::string> kMainLevelRaces{"--level 0", "--level 1", "--level 2", "--level 3", "--level 4",
                                                      "--level 5", "--level 6", "--level 7", "--level 8", "--level 9"};
inline const std::vector<std::string> kBossAndHurdlesRaces{
    "--mode boss --layout 0",    "--mode boss --layout 1",    "--mode hurdles --layout 0", "--mode hurdles --layout 1",
    "--mode hurdles --layout 2", "--mode hurdles --layout 3", "--mode hurdles --layout 4", "--mode hurdles --layout 5"};

/// A test name from command-line words: their letters and digits ("--level 3" → "level3").
inline std::string nameOfArgs(const std::string& args) {
  std::string n;
  for (char c : args)
    if (std::isalnum(static_cast<unsigned char>(c))) n += c;
  return n;
}

}  // namespace flurry::test
