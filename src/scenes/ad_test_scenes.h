#pragma once
// The ad-test scenes ("AdsTesting", "gpscene", "LuckyWheel") and the app-wide ad services the
// start-up scene makes (the test scenes make them too when opened first, with --scene).
namespace flurry::scenes {

/// The ad service with its AdMob side and SolarEngine on one object kept across loads, unless
/// the ad service is already there.
void createAdServices();
/// Registers the three ad-test scenes by name (they stay out of the build list).
void registerAdTestScenes();

}  // namespace flurry::scenes
