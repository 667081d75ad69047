#pragma once
// The sound card, through SDL's audio subsystem. The window app opens it once at start-up (the
// open runs beside the first frames) and closes it before quitting; headless runs never open it
// and mix into null devices.
namespace flurry {

/// Opens the default sound device (48 kHz stereo float, or the rate the card prefers) and makes it
/// the output of the current engine's audio system and of every one made later. When no device
/// opens (no sound card, as under CI) it logs one line, keeps the null devices and returns false.
/// Calling it again while open returns true.
bool openSdlAudio();
/// Starts openSdlAudio()'s work on a helper thread and returns at once: opening a device (or
/// finding there is none) can take a tenth of a second the first frame need not wait for.
/// Call it after the window (SDL's video) is up and after every other SDL subsystem is started;
/// pollSdlAudio() then finishes it on the calling thread. Does nothing when open or started.
void startSdlAudio();
/// Once the started open is done: logs its line and makes the device the output, as
/// openSdlAudio() does; true once a device is open. Cheap to call every frame.
bool pollSdlAudio();
/// Stops the sound card and puts the audio systems back on null devices. Safe to call when closed.
void closeSdlAudio();
/// True while the SDL device is open.
bool sdlAudioOpen();

}  // namespace flurry
