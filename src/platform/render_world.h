#pragma once
// Everything the renderer draws in a frame, gathered headless: the live mesh renderers,
// characters, billboards, trails and ground plains of the loaded scenes, the scene's look,
// the view and the UI draw list. Components enter it while they are active and enabled. app/
// reads it after the frame; tests and benchmarks can read it without a window.
#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/render_settings.h"
#include "platform/render_view.h"
#include "platform/ui_draw_list.h"

namespace flurry {

class MeshRenderer;
class CharacterVisual;
class Billboard;
class TrailPoints;
class GroundPlane;

/// One per engine: Engine::system<RenderWorld>() or RenderWorld::current().
class RenderWorld final : public EngineSystem {
 public:
  RenderSettings settings;  ///< the scene's sky, fog and light; scene builders set them (they persist across loads)
  RenderView view;          ///< the camera; the race camera writes it every frame
  UiDrawList ui;            ///< drawn over the scene; the UI fills it every frame
  int screenWidth = 540;    ///< pixels of the window's drawable, set by the app before a frame
  int screenHeight = 960;

  /// The current engine's render world.
  static RenderWorld& current() { return Engine::current().system<RenderWorld>(); }
  /// Creates the render world and the particle system of the current engine. Call it once
  /// right after making an engine: a system created on first use inside another system's hook
  /// (a particle burst from a trigger notice) would be added while the engine walks its list.
  static void install();
  /// Takes the view from the camera brain when a camera is shown (the race's follow camera);
  /// without one the view stays as the scene set it. The app calls it after each frame.
  void takeViewFromCameras();

  // Live components, in the order they became live. Pointers stay valid until the component
  // is disabled or destroyed (it leaves the list in OnDisable).
  /// Live mesh renderers.
  const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
  /// Live characters.
  const std::vector<CharacterVisual*>& characters() const { return characters_; }
  /// Live billboards.
  const std::vector<Billboard*>& billboards() const { return billboards_; }
  /// Live trails.
  const std::vector<TrailPoints*>& trails() const { return trails_; }
  /// Live ground plains.
  const std::vector<GroundPlane*>& grounds() const { return grounds_; }
  /// The floor of a view from height `eyeY`: the highest live ground plain below it, world
  /// units; −infinity when there is none (no plain, or only ones above the eye).
  float groundUnder(float eyeY) const;

  /// Called by the components themselves from OnEnable / OnDisable (adding twice is harmless).
  void add(MeshRenderer* c) { addTo(meshes_, c); }
  void remove(MeshRenderer* c) { removeFrom(meshes_, c); }
  void add(CharacterVisual* c) { addTo(characters_, c); }
  void remove(CharacterVisual* c) { removeFrom(characters_, c); }
  void add(Billboard* c) { addTo(billboards_, c); }
  void remove(Billboard* c) { removeFrom(billboards_, c); }
  void add(TrailPoints* c) { addTo(trails_, c); }
  void remove(TrailPoints* c) { removeFrom(trails_, c); }
  void add(GroundPlane* c) { addTo(grounds_, c); }
  void remove(GroundPlane* c) { removeFrom(grounds_, c); }


 private:
  template <class T>
  static void addTo(std::vector<T*>& v, T* c) {
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
  }
  template <class T>
  static void removeFrom(std::vector<T*>& v, T* c) {
    auto it = std::find(v.begin(), v.end(), c);
    if (it != v.end()) v.erase(it);
  }
  std::vector<MeshRenderer*> meshes_;
  std::vector<CharacterVisual*> characters_;
  std::vector<Billboard*> billboards_;
  std::vector<TrailPoints*> trails_;
  std::vector<GroundPlane*> grounds_;
};

}  // namespace flurry
