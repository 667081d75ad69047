#pragma once
// Turns SDL's events into the engine's input feeds (platform/input.h). The window helper calls
// beginInputFrame() once per frame before polling, then feedSdlEvent() for every event. Needs
// SDL_INIT_GAMECONTROLLER for pads; pads plugged in are opened as their events arrive.
union SDL_Event;

namespace flurry {

/// Starts a frame's worth of input.
void beginInputFrame();
/// Feeds one SDL event (mouse, touch, keys, game controllers, focus loss); others are ignored.
void feedSdlEvent(const SDL_Event& event);
/// Window coordinates → drawable pixels, for HiDPI windows (default 1).
void setInputPixelScale(float sx, float sy);
/// Starts SDL's game controller support (pads then arrive as events); false with a log line
/// when it is missing, and the game plays on with keys and touches.
bool openInputDevices();
/// Closes every pad opened here (at shutdown, before SDL_Quit).
void closeInputDevices();

}  // namespace flurry
