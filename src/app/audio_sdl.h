#pragma once
// The sound card, through SDL's audio subsystem. The window app opens it once at start-up and
// closes it before quitting; headless runs never open it and mix into null devices.
namespace flurry {

/// Opens the default sound device (48 kHz stereo float, or the rate the card prefers) and makes it
/// the output of the current engine's audio system and of every one made later. When no device
/// opens (no sound card, as under CI) it logs one line, keeps the null devices and returns false.
/// Calling it again while open returns true.
bool openSdlAudio();
/// Stops the sound card and puts the audio systems back on null devices. Safe to call when closed.
void closeSdlAudio();
/// True while the SDL device is open.
bool sdlAudioOpen();

}  // namespace flurry
