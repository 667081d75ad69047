/*
 * Registers the level scenes by name, each with a builder that runs when the scene is made. A
 * builder creates a LevelManager object, expands its level files into hidden layouts beneath it,
 * adds the finish camera and then fills in the manager's fields. All of that happens with Awake
 * deferred, so the manager doesn't wake before its layouts and camera are in place.
 */
#include "scenes/level_scenes.h"

#include "platform/log.h"
#include "platform/object.h"
#include "scenes/level_builder.h"
#include "state/level_manager.h"
#include "state/levels_number_manager.h"

namespace flurry::scenes {

namespace {
// The camera spot the finish shows from; the manager hides it when it wakes.
GameObject* finishCamera() {
  GameObject* cam = GameObject::create("FinishCam");
  cam->transform()->localPosition = {0, 6, -8};
  return cam;
}
}  // namespace

std::string levelSceneName(int offset) { return "Level " + std::to_string(offset + 1); }

void buildMainLevel(Scene&, const std::string& file) {
  Engine& engine = Engine::current();
  // Must be paired with endDeferAwake below. Without it LevelManager could wake on AddComponent,
  // before the three fields set after that call.
  engine.beginDeferAwake();
  GameObject* manager = GameObject::create("LevelManager");
  GameObject* layout = LevelBuilder::buildFile(file, "Layout", manager->transform());
  // Shown by the manager when it picks it.
  layout->SetActive(false);
  GameObject* cam = finishCamera();
  auto* lm = manager->AddComponent<LevelManager>();
  lm->numberManager = &LevelsNumberManager::shipped();
  lm->normalLevel = layout;
  lm->finishCam = cam;
  engine.endDeferAwake();
}

// Without `hurdles` only the first layout is handed to the manager, as its normal level; the
// others are still built as hidden children.
void buildModeLevels(Scene&, const std::vector<std::string>& files, bool hurdles) {
  Engine& engine = Engine::current();
  engine.beginDeferAwake();
  GameObject* manager = GameObject::create("LevelManager");
  std::vector<Ref<GameObject>> layouts;
  for (std::size_t i = 0; i < files.size(); ++i) {
    GameObject* layout = LevelBuilder::buildFile(files[i], "Layout " + std::to_string(i + 1), manager->transform());
    layout->SetActive(false);
    layouts.push_back(layout);
  }
  GameObject* cam = finishCamera();
  auto* lm = manager->AddComponent<LevelManager>();
  lm->numberManager = &LevelsNumberManager::shipped();
  lm->finishCam = cam;
  // An empty file list leaves the normal level unset, as front() on an empty vector is undefined.
  if (!layouts.empty()) lm->normalLevel = layouts.front();
  if (hurdles) lm->Levels = layouts;
  engine.endDeferAwake();
}

// Only the main level names are returned; the tutorial and the two mode scenes are registered but
// not listed.
std::vector<std::string> registerLevelScenes() {
  const LevelsNumberManager& cat = LevelsNumberManager::shipped();
  std::vector<std::string> names;
  for (int i = 0; i < cat.sceneCount(); ++i) {
    const std::string file = cat.levelFiles[size_t(i)];
    names.push_back(levelSceneName(i));
    // The file name is captured by value because the builder runs later, after this loop's
    // variables are gone.
    SceneManager::registerScene(names.back(), [file](Scene& s) { buildMainLevel(s, file); });
  }
  const std::string tutorial = cat.tutorialFile.empty() ? std::string("tutorial.json") : cat.tutorialFile;
  SceneManager::registerScene("Tutorial", [tutorial](Scene& s) { buildMainLevel(s, tutorial); });
  const std::vector<std::string> boss = cat.bossFiles, hurdles = cat.hurdlesFiles;
  SceneManager::registerScene("Boss Mode", [boss](Scene& s) { buildModeLevels(s, boss, false); });
  SceneManager::registerScene("New Levels", [hurdles](Scene& s) { buildModeLevels(s, hurdles, true); });
  return names;
}

}  // namespace flurry::scenes
