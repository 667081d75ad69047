#pragma once
// A scripted player for end-to-end runs: reads one step a line and plays the game with it from
// the start-up scene on.
//
//   wait S          S seconds of unscaled frame time (so it also passes while the game is frozen)
//   press NAME      clicks the shown, interactable button whose object is named NAME, as a finger
//                   on its centre would (a panel over it makes it "covered", "by" naming what lies
//                   on top); prints
//                   {"press":"NAME","ok":true} or {"press":"NAME","ok":false,"why":…}
//   stick H V       holds the joystick at H, V (-1..1)
//   autoplay P      pilot: the autopilot steers the player; idle or off: it lets go
//   shot FILE       writes a screenshot of the window (headless runs skip it with a note)
//   quit            prints the run's summary line and ends
//
// Blank lines and lines starting with # are skipped; a line it cannot read is reported and skipped.
#include <functional>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/scroll_snap.h"

namespace flurry {
class Button;
class Selectable;
class GameObject;
}  // namespace flurry

namespace flurry::app {

struct ScriptStep {
  std::string verb;        ///< wait, press, stick, autoplay, shot, quit
  std::string text;        ///< the name, mode or file
  float a = 0.0f, b = 0.0f;  ///< seconds, or the stick's two values
  int line = 0;            ///< line number in the file, for messages
};

/// Reads a script. Bad lines get one log line each (file, line, reason) and are left out;
/// false when the file cannot be read at all.
bool readScript(const std::string& path, std::vector<ScriptStep>& out, std::string& error);

/// What lies over the control's centre and would take a finger's press there (a panel's shade,
/// another control), or null when a press there reaches the button. Lays the UI out first.
GameObject* coverOver(Selectable& b);
/// "Panel/Part": a cover's name with its parent's, since panels' shades share one name.
std::string coverName(GameObject* g);

/// Clicks the button object `name` as a player would; returns the JSON line of the result.
std::string pressButton(const std::string& name);

/// The JSON line of a `shot` step: {"shot":FILE,"ok":true}, or "ok":false with `whyNot`.
std::string shotLine(const std::string& file, const std::string& whyNot);

/// Plays a script frame by frame, so the headless runner and the window share one way of
/// doing it: `advance` carries out the steps that take no time, up to the next wait or the end;
/// `framePassed` counts a frame's unscaled seconds off the wait.
class ScriptPlayer {
 public:
  /// Writes a screenshot for a `shot` step and returns its JSON line.
  using Shot = std::function<std::string(const std::string& file)>;
  explicit ScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
  /// True once the script has ended (its last step, or `quit`).
  bool advance(const Shot& shot);
  void framePassed(float unscaledDt) { waitLeft_ -= double(unscaledDt); }

 private:
  bool settleScroll();
  std::vector<ScriptStep> steps_;
  std::size_t at_ = 0;
  double waitLeft_ = 0.0;
  bool waiting_ = false;
  // A scroll step waits for its list to settle, for a few seconds at most.
  Ref<ScrollSnap> scrolling_;
  std::string scrollName_;
  int scrollTo_ = 0;
};

/// Runs the game headless under `o.script`. Returns the exit code.
int runScript(const Options& o);

}  // namespace flurry::app
