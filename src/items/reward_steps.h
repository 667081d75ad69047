#pragma once
// What every granted reward of the items screens does besides its own change: the "Reward
// Granted!" toast and the ad service's permission to show the next ad.

namespace flurry {
class AudioSource;
}

namespace flurry::reward_steps {

/// The toast "Reward Granted!" (3 s, bottom centre) and canShowAd.
void granted();
/// canShowAd only (for a reward whose toast another step shows).
void allowNextAd();
/// The button sound (when the audio registry is there).
void click();
/// Plays a result sting through the effects channel (the volume settings apply).
void sting(AudioSource* source);
/// A stored meter (0..1) as read: one outside that range is said in one log line and clamped.
float meter(float stored, const char* key);
/// The coin counters of the race scene, after a change of the coins.
void refreshCoins();

}  // namespace flurry::reward_steps
