#include "app/script_run.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "app/game_session.h"
#include "app/race_run.h"
#include "platform/button.h"
#include "platform/files.h"
#include "platform/joystick.h"
#include "platform/json_line.h"
#include "platform/log.h"
#include "platform/object.h"

namespace flurry::app {

bool readScript(const std::string& path, std::vector<ScriptStep>& out, std::string& error) {
  // A script is a few lines; a folder, a FIFO or a device in its place is a mistake to report.
  constexpr std::size_t kMaxScriptBytes = 1 << 20;
  std::string text, why;
  if (!Files::readRegular(path, kMaxScriptBytes, text, why)) {
    error = "cannot read the script " + path + " (" + why + ")";
    return false;
  }
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::istringstream words(line);
    ScriptStep s;
    s.line = n;
    if (!(words >> s.verb) || s.verb[0] == '#') continue;
    bool ok = true;
    std::string why;
    if (s.verb == "wait") {
      ok = bool(words >> s.a) && s.a >= 0.0f;
      why = "wait takes seconds >= 0";
    } else if (s.verb == "stick") {
      ok = bool(words >> s.a >> s.b) && s.a >= -1.0f && s.a <= 1.0f && s.b >= -1.0f && s.b <= 1.0f;
      why = "stick takes two values from -1 to 1";
    } else if (s.verb == "press" || s.verb == "shot") {
      std::getline(words >> std::ws, s.text);
      ok = !s.text.empty();
      why = s.verb + " takes a name";
    } else if (s.verb == "autoplay") {
      ok = bool(words >> s.text) && (s.text == "pilot" || s.text == "idle" || s.text == "off");
      why = "autoplay takes pilot, idle or off";
    } else if (s.verb != "quit") {
      ok = false;
      why = "unknown step '" + s.verb + "'";
    }
    if (!ok) {
      Log::error("script " + path + " line " + std::to_string(n) + ": " + why + "; skipped");
      continue;
    }
    out.push_back(s);
  }
  return true;
}

std::string pressButton(const std::string& name) {
  // Several objects may share a name (a hidden panel's and a shown one's): a shown one wins.
  Button* shown = nullptr;
  Button* any = nullptr;
  Engine::current().forEachObject([&](GameObject* g) {
    if (g->name != name) return;
    auto* b = g->GetComponent<Button>();
    if (!b) return;
    if (!any) any = b;
    if (!shown && g->activeInHierarchy()) shown = b;
  });
  auto fail = [&](const char* why) { return JsonLine().text("press", name).boolean("ok", false).text("why", why).str(); };
  if (!any) return fail("not found");
  if (!shown) return fail("hidden");
  if (!shown->interactable) return fail("not interactable");
  shown->click();
  return JsonLine().text("press", name).boolean("ok", true).str();
}

std::string shotLine(const std::string& file, const std::string& whyNot) {
  JsonLine line;
  line.text("shot", file).boolean("ok", whyNot.empty());
  if (!whyNot.empty()) line.text("why", whyNot);
  return line.str();
}

bool ScriptPlayer::advance(const Shot& shot) {
  // A wait ends on the frame nearest its time: S seconds of 60 Hz frames are S × 60 of them.
  constexpr double kHalfFrame = 0.5 / 60.0;
  if (waiting_) {
    if (waitLeft_ > kHalfFrame) return false;
    waiting_ = false;
  }
  while (at_ < steps_.size()) {
    const ScriptStep& st = steps_[at_++];
    if (st.verb == "wait") {
      waitLeft_ = double(st.a);
      if (waitLeft_ > kHalfFrame) {
        waiting_ = true;
        return false;
      }
    } else if (st.verb == "press") {
      std::printf("%s\n", pressButton(st.text).c_str());
    } else if (st.verb == "stick") {
      Joystick::setScripted(st.a, st.b);
    } else if (st.verb == "autoplay") {
      setAutoplay(st.text);
    } else if (st.verb == "shot") {
      std::printf("%s\n", shot(st.text).c_str());
    } else if (st.verb == "quit") {
      at_ = steps_.size();
    }
    std::fflush(stdout);
  }
  return true;
}

int runScript(const Options& o) {
  std::vector<ScriptStep> steps;
  std::string error;
  if (!readScript(o.script, steps, error)) {
    std::fprintf(stderr, "flurry: %s\n", error.c_str());
    return 1;
  }
  Session s;
  if (!openSession(o, s, error)) {
    std::fprintf(stderr, "flurry: %s\n", error.c_str());
    return 1;
  }
  const float dt = 1.0f / 60.0f;
  ScriptPlayer player(std::move(steps));
  auto noShot = [](const std::string& file) { return shotLine(file, "headless"); };
  while (!player.advance(noShot)) {
    stepSession(s, dt);
    autoplayFrame();
    player.framePassed(dt);
  }
  std::printf("%s\n", summaryLine(s).c_str());
  std::fflush(stdout);
  closeSession(s);
  return 0;
}

}  // namespace flurry::app
