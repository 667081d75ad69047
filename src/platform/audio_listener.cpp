/*
 * Registers a listener with the current engine's audio system whenever it is enabled.
 */
#include "platform/audio_listener.h"

#include "platform/audio_system.h"
#include "platform/engine.h"

namespace flurry {

void AudioListener::OnEnable() { Engine::current().system<AudioSystem>().addListener(this); }

}  // namespace flurry
