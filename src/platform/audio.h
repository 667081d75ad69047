#pragma once
// Sound, in one include. Clips (AudioClip, AudioClips for the game's synthesised sounds) are
// played by AudioSource components, heard relative to an AudioListener, routed through the
// groups of an AudioMixer whose exposed parameters are volumes in dB, and mixed once a frame by
// the AudioSystem into the current AudioDevice.
//
// How sound behaves, the rules the game relies on:
// - Sound runs in unscaled time: a time scale of 0 (pause, lost panel) leaves it playing.
//   AudioListener::pause holds every source except those that ignore it.
// - Mixing happens on the main thread after LateUpdate, so anything set during a frame (a volume,
//   a mute, a position) is heard from that frame's block on. Gain changes ramp across one block,
//   which keeps a mute or a jump of volume free of clicks.
// - isPlaying() turns false in the frame after the last sample of a non-looping sound was mixed.
// - Disabling a source (or deactivating its object) stops it; enabling it again plays its clip
//   when playOnAwake is set. A destroyed source simply goes quiet.
// - The gain of a sound is volume × volumeScale (one-shots) × every group's gain up its route ×
//   AudioListener::volume × the 3D fall-off; a muted source or group contributes silence but keeps
//   time, so unmuting resumes where the sound would be.
#include "platform/audio_clip.h"
#include "platform/audio_clips.h"
#include "platform/audio_device.h"
#include "platform/audio_listener.h"
#include "platform/audio_mixer.h"
#include "platform/audio_mixer_group.h"
#include "platform/audio_source.h"
#include "platform/audio_system.h"
#include "platform/null_audio_device.h"
#include "platform/volume_control.h"
