#pragma once
// Scenes: a build list (index → name), named scene builders, single and additive loads, the
// active scene, and objects kept across loads. A load happens at the end of the frame it was
// asked for.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace flurry {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

/// Builds a scene's content: creates objects, adds components, sets their fields. Awake and
/// OnEnable of everything it creates run after it returns.
using SceneBuilder = std::function<void(Scene&)>;

class Scene {
 public:
  /// The name the scene was loaded by ("GamePlay", "Tutorial", ...).
  const std::string& name() const { return name_; }
  /// Position in the build list, or -1 for a scene loaded by a name outside it.
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  /// Root objects in order.
  const std::vector<GameObject*>& rootObjects() const { return roots_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  int buildIndex_ = -1;
  bool loaded_ = true;
  bool keepScene_ = false;  // the hidden scene of objects kept across loads
  std::vector<GameObject*> roots_;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

namespace SceneManager {
/// Registers the builder of a scene name (a second registration replaces the first).
void registerScene(const std::string& name, SceneBuilder builder);
/// True when a builder is registered for the name.
bool hasScene(const std::string& name);
/// Sets the build list: index i opens the scene registered under names[i].
void setBuildList(std::vector<std::string> names);
const std::vector<std::string>& buildList();
/// Number of scenes in the build list.
int sceneCountInBuildSettings();
/// Asks for a load at the end of this frame. An unknown name or index is refused with a log
/// line and changes nothing. Returns whether the request was taken.
bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
/// Unloads a loaded scene (by name) at the end of this frame.
bool UnloadScene(const std::string& name);
/// The scene new objects go into; the first scene loaded singly.
Scene* GetActiveScene();
bool SetActiveScene(Scene* s);
/// Loaded scenes (without the hidden one of kept objects).
int sceneCount();
Scene* GetSceneAt(int i);
Scene* GetSceneByName(const std::string& name);
/// Keeps a root object (and its subtree) across single loads.
void DontDestroyOnLoad(GameObject* root);
/// Called after each load completed (scene, mode), for systems such as the nav mesh.
void addLoadedListener(std::function<void(Scene&, LoadSceneMode)> fn);
}  // namespace SceneManager

}  // namespace flurry
