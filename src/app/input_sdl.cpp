/*
 * Translates each SDL event into a call on Input, so the rest of the game never sees SDL's types.
 * feedSdlEvent() is the hub: it looks up keys and buttons in the map functions, turns mouse and
 * finger positions into pixels, and numbers the fingers. Stick movement is stored in shared
 * globals first, because an axis event carries one axis, and feedStick() then sends both together.
 * The globals outlive a single event, so losing focus or a pad has to clear what it left behind.
 * openInputDevices() has to succeed before pad events can arrive, and closeInputDevices() undoes
 * it.
 */
#include "app/input_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/canvas.h"
#include "platform/input.h"
#include "platform/log.h"

namespace flurry {
namespace {

// Applied to mouse positions only; finger positions are scaled by the Canvas size instead.
float gScaleX = 1, gScaleY = 1;
std::map<SDL_FingerID, int> gFingers;  // SDL's ids are large; the game sees 1, 2, 3...
// Open pads by instance id. Each handle here is owned and closed once, on removal or in
// closeInputDevices().
std::map<SDL_JoystickID, SDL_GameController*> gPads;
// Last raw stick position, before the dead zone, with y pointing up. All pads share it.
float gStickX = 0, gStickY = 0;

// A resting stick is never quite centred: ignore the first 20 % and stretch the rest to 0..1.
constexpr float kStickDeadZone = 0.2f;

// Returns false for a key the game does not use and leaves out unset, so callers must test the
// result first.
bool mapKey(SDL_Keycode k, Key& out) {
  switch (k) {
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_UP: out = Key::Up; return true;
    case SDLK_DOWN: out = Key::Down; return true;
    case SDLK_w: out = Key::W; return true;
    case SDLK_a: out = Key::A; return true;
    case SDLK_s: out = Key::S; return true;
    case SDLK_d: out = Key::D; return true;
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: out = Key::Escape; return true;  // a phone's back button pauses too
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = Key::Enter; return true;
    case SDLK_BACKSPACE: out = Key::Backspace; return true;
    case SDLK_TAB: out = Key::Tab; return true;
    case SDLK_F11: out = Key::F11; return true;
    default: return false;
  }
}

bool mapPadButton(Uint8 b, PadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::South; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::East; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::West; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::North; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
    default: return false;
  }
}

// The d-pad steers like the arrow keys.
bool mapDpad(Uint8 b, Key& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = Key::Left; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = Key::Right; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = Key::Up; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = Key::Down; return true;
    default: return false;
  }
}

// Applies the dead zone to the stick's length, not to each axis, so the direction is kept. With x
// 0.6 and y 0, m is 0.6, the stretched length is 0.4 / 0.8 = 0.5, and 0.5 is fed. A full diagonal
// (1, 1) has length 1.41 and is cut to 1, about 0.71 on each axis.
void feedStick() {
  float x = gStickX, y = gStickY;
  float m = std::sqrt(x * x + y * y);
  if (m < kStickDeadZone) {
    Input::feedPadStick({0, 0});
    return;
  }
  // m is at least 0.2 here, so the division never meets zero.
  float k = std::min(1.0f, (m - kStickDeadZone) / (1 - kStickDeadZone)) / m;
  Input::feedPadStick({x * k, y * k});
}

// Gives a finger its small number; 0 means it is unknown and create is false. If fingers 1 and 2
// are down and 1 lifts, the next new finger gets 1 again.
int fingerNumber(SDL_FingerID id, bool create) {
  auto it = gFingers.find(id);
  if (it != gFingers.end()) return it->second;
  if (!create) return 0;
  // The lowest number not held by another finger.
  int n = 1;
  while (std::any_of(gFingers.begin(), gFingers.end(), [n](const auto& kv) { return kv.second == n; })) ++n;
  gFingers[id] = n;
  return n;
}

}  // namespace

// A zero or negative factor falls back to 1, so the pointer cannot collapse to an edge or be
// mirrored.
void setInputPixelScale(float sx, float sy) {
  gScaleX = sx > 0 ? sx : 1;
  gScaleY = sy > 0 ? sy : 1;
}

void beginInputFrame() { Input::beginFrame(); }

void feedSdlEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;  // the touch events carry it already
      // The button state travels with each move, so a drag stays pressed between the down and up
      // events.
      Input::feedPointer(ev.motion.x * gScaleX, ev.motion.y * gScaleY, (ev.motion.state & SDL_BUTTON_LMASK) != 0);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
      Input::feedPointer(ev.button.x * gScaleX, ev.button.y * gScaleY, ev.type == SDL_MOUSEBUTTONDOWN);
      return;
    case SDL_MOUSEWHEEL:
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
      // With flipped (natural) scrolling SDL reports the opposite sign; negating it gives one
      // direction for both settings.
      Input::feedScroll(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -float(ev.wheel.y) : float(ev.wheel.y));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are fractions of the window.
      float x = ev.tfinger.x * float(Canvas::screenWidth());
      float y = ev.tfinger.y * float(Canvas::screenHeight());
      bool down = ev.type != SDL_FINGERUP;
      // A motion may also create a number: a finger that stayed down through a focus loss is
      // picked up again when it moves. A lift never creates one.
      int n = fingerNumber(ev.tfinger.fingerId, down);
      if (n == 0) return;
      Input::feedTouch(n, x, y, down);
      if (!down) gFingers.erase(ev.tfinger.fingerId);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so a held key is fed as one press and one release.
      if (ev.key.repeat) return;
      Key k;
      if (mapKey(ev.key.keysym.sym, k)) Input::feedKey(k, ev.type == SDL_KEYDOWN);
      return;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // In this event which is a device index; in the removal event it is the instance id. The map
      // therefore uses the id read from the opened pad.
      if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (gPads.count(id))
          SDL_GameControllerClose(c);  // already open: SDL reports pads present at start twice
        else
          gPads[id] = c;
      }
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = gPads.find(ev.cdevice.which);
      if (it != gPads.end()) {
        SDL_GameControllerClose(it->second);
        gPads.erase(it);
      }
      // The stored tilt outlives the pad, so centre it and feed it, or the player could go on
      // steering with no pad.
      gStickX = gStickY = 0;
      feedStick();
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // The axis runs from -32768 to 32767, so the lowest value would come out just below -1
      // without the clamp.
      float v = std::max(-1.0f, ev.caxis.value / 32767.0f);
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) gStickX = v;
      else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) gStickY = -v;  // SDL's y points down
      else return;
      feedStick();
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
      PadButton b;
      Key k;
      if (mapPadButton(ev.cbutton.button, b)) Input::feedPadButton(b, down);
      else if (mapDpad(ev.cbutton.button, k)) Input::feedKey(k, down);
      return;
    }
    case SDL_WINDOWEVENT:
      // Keys and fingers released while the window was away would stay held for ever.
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        Input::reset();
        gFingers.clear();
        // If the old tilt stayed, the next event for one axis would bring back the other axis with
        // it.
        gStickX = gStickY = 0;
      }
      return;
    default: return;
  }
}

bool openInputDevices() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::error(std::string("input: no game controller support (") + SDL_GetError() + "); keys and touches only");
    return false;
  }
  return true;
}

void closeInputDevices() {
  // Pads are closed before the subsystem that owns them shuts down; the emptied map makes a second
  // call harmless.
  for (auto& [_, c] : gPads) SDL_GameControllerClose(c);
  gPads.clear();
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace flurry
