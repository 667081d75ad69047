#include "app/script_run.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "app/game_session.h"
#include "app/lobby_run.h"
#include "app/race_run.h"
#include "platform/button.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/files.h"
#include "platform/joystick.h"
#include "platform/json_line.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/rect_transform.h"
#include "platform/selectable.h"
#include "platform/ui_system.h"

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
    } else if (s.verb == "scroll") {
      int panel = -1;
      ok = bool(words >> s.text >> panel) && panel >= 0;
      s.a = float(panel);
      why = "scroll takes a list's name and a panel number >= 0";
    } else if (s.verb == "autoplay") {
      ok = bool(words >> s.text) && (s.text == "pilot" || s.text == "novice" || s.text == "idle" || s.text == "off");
      why = "autoplay takes pilot, novice, idle or off";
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

namespace {
// The control of type T on an object called `name`. Several objects may share a name (a hidden
// panel's and a shown one's): a shown one wins; `any` says whether there is one at all.
template <class T>
T* shownNamed(const std::string& name, T*& any) {
  T* shown = nullptr;
  any = nullptr;
  Engine::current().forEachObject([&](GameObject* g) {
    if (g->name != name) return;
    auto* c = g->GetComponent<T>();
    if (!c) return;
    if (!any) any = c;
    if (!shown && g->activeInHierarchy()) shown = c;
  });
  return shown;
}
}  // namespace

// A finger on the button's centre would press something else: a panel, a dimmer or another
// control lies over it. A script must not reach a button a player cannot (an offer or an
// announcement left up would otherwise be played through unseen).
GameObject* coverOver(Selectable& b) {
  const auto* rt = b.gameObject()->GetComponent<RectTransform>();
  if (!rt) return nullptr;
  // The step before may have opened or closed a panel since the frame was laid out.
  if (auto* ui = Engine::current().findSystem<UiSystem>()) ui->layout();
  const UiRect r = rt->screenRect();
  GameObject* hit = EventSystem::raycast({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
  // The press goes to the nearest live control at or above the hit object, as the UI does it.
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    for (auto* s : t->gameObject()->GetComponents<Selectable>())
      if (s->isActiveAndEnabled()) return s == &b ? nullptr : t->gameObject();
  return hit ? hit : b.gameObject();
}

std::string coverName(GameObject* g) {
  Transform* up = g->transform()->parent();
  return up ? up->gameObject()->name + "/" + g->name : g->name;
}

std::string pressButton(const std::string& name) {
  // A button or a switch: a press is the click either takes.
  Selectable* any = nullptr;
  Selectable* shown = shownNamed(name, any);
  auto fail = [&](const char* why) { return JsonLine().text("press", name).boolean("ok", false).text("why", why).str(); };
  if (!any) return fail("not found");
  if (!shown) return fail("hidden");
  if (!shown->interactable) return fail("not interactable");
  if (GameObject* over = coverOver(*shown))
    return JsonLine().text("press", name).boolean("ok", false).text("why", "covered").text("by", coverName(over)).str();
  shown->handleClick();
  return JsonLine().text("press", name).boolean("ok", true).str();
}

std::string shotLine(const std::string& file, const std::string& whyNot) {
  JsonLine line;
  line.text("shot", file).boolean("ok", whyNot.empty());
  if (!whyNot.empty()) line.text("why", whyNot);
  return line.str();
}

namespace {
std::string scrollLine(const std::string& name, int panel, const char* why) {
  JsonLine line;
  line.text("scroll", name).integer("panel", panel).boolean("ok", why == nullptr);
  if (why) line.text("why", why);
  return line.str();
}
constexpr double kSettleSeconds = 5.0;

// Starts a scroll step: the list heads for its panel, and the step ends once it rests there.
// Reports at once when the list is missing, hidden or has no such panel.
std::string startScroll(const std::string& name, int panel, Ref<ScrollSnap>& out) {
  ScrollSnap* any = nullptr;
  ScrollSnap* shown = shownNamed(name, any);
  if (!any) return scrollLine(name, panel, "not found");
  if (!shown) return scrollLine(name, panel, "hidden");
  if (panel >= shown->pageCount()) return scrollLine(name, panel, "no such panel");
  shown->goToScreen(panel);
  out = shown;
  return "";
}
}  // namespace

bool ScriptPlayer::settleScroll() {
  ScrollSnap* l = scrolling_.get();
  const char* why = !l ? "gone" : l->isSettled() && l->currentPage() == scrollTo_ ? nullptr
                                : waitLeft_ <= 0.0                                   ? "did not settle"
                                                                                     : "";
  if (why && *why == '\0') return false;
  std::printf("%s\n", scrollLine(scrollName_, scrollTo_, why).c_str());
  std::fflush(stdout);
  scrolling_ = nullptr;
  return true;
}

bool ScriptPlayer::advance(const Shot& shot) {
  // A wait ends on the frame nearest its time: S seconds of 60 Hz frames are S × 60 of them.
  constexpr double kHalfFrame = 0.5 / 60.0;
  if (scrolling_ && !settleScroll()) return false;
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
    } else if (st.verb == "scroll") {
      scrollName_ = st.text;
      scrollTo_ = int(st.a);
      const std::string early = startScroll(scrollName_, scrollTo_, scrolling_);
      if (!early.empty()) {
        std::printf("%s\n", early.c_str());
      } else {
        waitLeft_ = kSettleSeconds;
        std::fflush(stdout);
        return false;
      }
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
    if (const std::string left = takeLobbyResult(); !left.empty()) std::printf("%s\n", left.c_str());
    player.framePassed(dt);
  }
  std::printf("%s\n", summaryLine(s).c_str());
  std::fflush(stdout);
  closeSession(s);
  return 0;
}

}  // namespace flurry::app
