/*
 * Brings a run up, steps it and takes it down again around one Session. openSession points the
 * process-wide services (log, store, ads, remote config, levels) at the data folder and the
 * options first, then builds the engine and opens a scene, so scene code finds them already set.
 * stepSession and summaryLine work on the open session, and closeSession lets the engine go before
 * the store.
 */
#include "app/game_session.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ads/max_ad_manager.h"
#include "ads/remote_config_script.h"
#include "app/race_run.h"
#include "platform/analytics.h"
#include "platform/audio_system.h"
#include "platform/null_audio_device.h"
#include "platform/ui_system.h"
#include "platform/ads.h"
#include "platform/json_line.h"
#include "platform/log.h"
#include "platform/render_world.h"
#include "platform/object.h"
#include "platform/os.h"
#include "platform/prefs.h"
#include "platform/record_upload.h"
#include "platform/random.h"
#include "platform/remote_config.h"
#include "platform/world_hash.h"
#include "scenes/build_list.h"
#include "state/levels_number_manager.h"

namespace flurry::app {

bool openSession(const Options& o, Session& s, std::string& error, bool openStartScene) {
  s.options = o;
  s.dataDir = resolveDataDir(o);
  std::error_code ec;
  std::filesystem::create_directories(s.dataDir, ec);
  // The path may exist as a plain file, so the folder test is needed besides the error code.
  if (ec || !std::filesystem::is_directory(s.dataDir)) {
    error = "cannot create the data folder " + s.dataDir + ": " + (ec ? ec.message() : "not a folder");
    return false;
  }
  // Failing to open the log is reported but not fatal; the run goes on without it.
  if (std::string why; !Log::setFile(s.dataDir + "/flurry.log", &why))
    Log::error("cannot write the log file in " + s.dataDir + " (" + why + ")");
  Analytics::setDataDir(s.dataDir);
  // The option is tested for presence, so an explicit seed of 0 is kept; only a missing one is
  // taken from the clock.
  s.seed = o.seed ? *o.seed
                  : std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  // Seeded before the first scene opens, so that what it draws while loading follows the seed too.
  Random::seed(s.seed);
  PlayerPrefs::open(s.dataDir + "/prefs.sqlite");
  AdSandbox::setSettingsPath(s.dataDir + "/" + AdSandbox::kFileName);
  AdSandbox::setHeadless(o.headless);
  AdSandbox::setFillOverride(o.adFill);
  MaxAdManager::disableAllAdsThisRun = o.adsOff;
  Os::setLanguageOverride(o.lang);
  Os::setOffline(o.offline);
  RecordUploader::setCollector(o.collector);
  RemoteConfig::loadSettings(s.dataDir + "/" + RemoteConfig::kFileName);
  RemoteConfig::setUrlOverride(o.remoteConfig);
  LevelsNumberManager::setLevelsDir(o.levelsDir);
  scenes::registerGameScenes();
  // Every race waits for a level; without one a run would wait for ever.
  if (o.prefsCommand.empty() && LevelsNumberManager::shipped().levels.empty()) {
    error = "no playable level in " + LevelsNumberManager::levelsDir();
    return false;
  }
  applyRaceRequest(o);
  // Store-only callers stop here with s.engine null: they must not call stepSession, but
  // closeSession copes.
  if (!openStartScene) return true;
  s.engine = std::make_unique<Engine>();
  // Nobody hears a headless run: its sound keeps time without being mixed.
  if (o.headless)
    if (NullAudioDevice* d = s.engine->system<AudioSystem>().nullDevice()) d->mixes = false;
  // Nor sees it: the UI keeps its layout for clicks but builds no draw list.
  if (o.headless) s.engine->system<UiSystem>().buildsDrawList = false;
  RenderWorld::install();
  if (!o.collector.empty()) s.engine->system<RecordUploader>();
  if (!openFirstScene(o)) {
    error = "no scene named '" + o.scene + "'";
    return false;
  }
  // Restarted here so that wall_seconds leaves out the setup above.
  s.startedAt = std::chrono::steady_clock::now();
  return true;
}

bool openFirstScene(const Options& o) {
  bool ok = o.scene.empty() ? SceneManager::LoadScene(0) : SceneManager::LoadScene(o.scene);
  // Pending loads are flushed here rather than left to the first frame; this needs a current
  // engine, which openSession has made by now.
  if (ok) Engine::current().flushSceneLoads();
  return ok || o.scene.empty();
}

void stepSession(Session& s, float dt) {
  s.engine->frame(dt);
  ++s.frames;
}

std::string summaryLine(const Session& s) {
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.startedAt).count();
  Scene* active = SceneManager::GetActiveScene();
  std::string scene = active ? active->name() : "";
  return JsonLine()
      .integer("frames", s.frames)
      .fixed("sim_seconds", Time::time, 3)
      .fixed("wall_seconds", wall, 4)
      .text("scene", scene)
      .text("hash", worldHash())
      .str();
}

void closeSession(Session& s) {
  // A clean exit hands the collector what it can; the rest waits in the queue for the next run.
  if (s.engine && !s.options.collector.empty())
    if (RecordUploader* up = s.engine->findSystem<RecordUploader>()) up->flush(5.0);
  // Printed while the engine and the remote config are still in place.
  if (s.options.dumpAdFlags)
    if (std::string line = RemoteConfig_Script::adFlagsLine(); !line.empty()) std::printf("%s\n", line.c_str());
  // The engine goes first, while the store and the log file are still open for objects that write
  // in their OnDestroy.
  s.engine.reset();
  RemoteConfig::reset();
  PlayerPrefs::close();
  Analytics::setDataDir("");
  Log::setFile("");
}

}  // namespace flurry::app
