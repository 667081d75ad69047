/*
 * Changes scenes behind a cover built in code on first use. Both load() overloads check their
 * target, take the shared loader from ensure() and hand over to begin(), which claims loading_,
 * shows the cover and starts run(). That routine fills the bar, asks SceneManager for the load,
 * waits a frame and fades the cover, clearing loading_ at its end. The static queries read the
 * same instance and give false or 0 when there is none.
 */
#include "platform/scene_loader.h"

#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/time.h"

namespace flurry {

SceneLoader* SceneLoader::ensure() {
  if (SceneLoader* l = instance_.get()) return l;
  GameObject* root = GameObject::create("SceneLoader");
  root->AddComponent<Canvas>()->sortOrder = 20000;
  SceneLoader* loader = root->AddComponent<SceneLoader>();
  GameObject* coverGo = GameObject::create("LoadingCover", root->transform());
  RectTransform::of(coverGo)->stretch();
  auto* group = coverGo->AddComponent<CanvasGroup>();
  auto* bg = coverGo->AddComponent<Image>();
  bg->color = Color::hex(0x2E6FB7);

  GameObject* title = GameObject::create("LoadingText", coverGo->transform());
  RectTransform::of(title)->place({0.5f, 0.5f}, {900, 120}, {0, 140});
  auto* txt = title->AddComponent<Text>();
  txt->text = "LOADING...";
  txt->fontSize = 72;
  txt->outlineWidth = 4;
  txt->outlineColor = Color(0, 0, 0, 0.5f);

  GameObject* frame = GameObject::create("LoadingBarFrame", coverGo->transform());
  RectTransform::of(frame)->place({0.5f, 0.5f}, {760, 64});
  auto* fimg = frame->AddComponent<Image>();
  fimg->color = Color(0, 0, 0, 0.35f);
  fimg->cornerRadius = 32;
  GameObject* fill = GameObject::create("LoadingBarFill", frame->transform());
  RectTransform::of(fill)->stretch();
  // On a stretched rect this makes the fill 12 units smaller than its frame both ways, 748 by 52
  // inside 760 by 64. With 6 units per side, the radius 32 - 6 = 26 keeps the corners parallel.
  RectTransform::of(fill)->sizeDelta = {-12, -12};
  auto* bar = fill->AddComponent<Image>();
  bar->color = Color::hex(0xFFD54A);
  bar->cornerRadius = 26;
  bar->fillMethod = UiFill::Horizontal;
  bar->fillAmount = 0;

  coverGo->SetActive(false);
  loader->cover = group;
  loader->bar = bar;
  // A single load would otherwise take the cover away together with the routine that still has to
  // fade it.
  SceneManager::DontDestroyOnLoad(root);
  instance_ = loader;
  return loader;
}

bool SceneLoader::load(const std::string& sceneName) {
  // Checked before ensure(), so an unknown name neither builds the cover nor shows it.
  if (!SceneManager::hasScene(sceneName)) {
    Log::error("SceneLoader: no scene named '" + sceneName + "'; staying here");
    return false;
  }
  return ensure()->begin(sceneName, -1);
}

bool SceneLoader::load(int buildIndex) {
  const auto& list = SceneManager::buildList();
  if (buildIndex < 0 || buildIndex >= int(list.size())) {
    Log::error("SceneLoader: no scene at build index " + std::to_string(buildIndex) + "; staying here");
    return false;
  }
  // The name goes unused here: run() loads by index whenever it is 0 or more, and -1 marks a load
  // by name.
  return ensure()->begin("", buildIndex);
}

bool SceneLoader::begin(std::string name, int index) {
  if (loading_) {
    Log::error("SceneLoader: a load is already under way; ignoring '" + (index >= 0 ? std::to_string(index) : name) + "'");
    return false;
  }
  loading_ = true;
  // The last fade left alpha at 0 and the object inactive, so both are restored.
  if (CanvasGroup* g = cover.get()) {
    g->alpha = 1;
    g->blocksRaycasts = true;
    g->gameObject()->SetActive(true);
  }
  if (Image* b = bar.get()) b->fillAmount = 0;
  // Without a running routine nothing would clear loading_ or hide the cover, so both are undone
  // here.
  if (!startRoutine(run(std::move(name), index))) {
    loading_ = false;
    if (CanvasGroup* g = cover.get()) g->gameObject()->SetActive(false);
    return false;
  }
  return true;
}

Routine SceneLoader::run(std::string name, int index) {
  // The bar fills to 90 % while the cover is up, the last part once the scene is in.
  for (float t = 0; t < fillSeconds;) {
    co_await nextFrame();
    t += Time::unscaledDeltaTime;
    // Halfway through a 0.6 s fill, t = 0.3 gives 0.9 * 0.5 = 0.45.
    if (Image* b = bar.get()) b->fillAmount = 0.9f * Mathf::Clamp01(fillSeconds > 0 ? t / fillSeconds : 1);
  }
  bool asked = index >= 0 ? SceneManager::LoadScene(index) : SceneManager::LoadScene(name);
  co_await nextFrame();  // the load happens at the end of the frame it was asked in
  // A refused load takes the same fade as a good one, so loading_ is cleared either way.
  if (!asked) Log::error("SceneLoader: the load was refused; uncovering the current scene");
  if (Image* b = bar.get()) b->fillAmount = 1;
  for (float t = 0; t < fadeSeconds;) {
    co_await nextFrame();
    t += Time::unscaledDeltaTime;
    if (CanvasGroup* g = cover.get()) g->alpha = 1 - Mathf::Clamp01(fadeSeconds > 0 ? t / fadeSeconds : 1);
  }
  // Also finishes the job when fadeSeconds is 0 and the loop above never ran.
  if (CanvasGroup* g = cover.get()) {
    g->alpha = 0;
    g->gameObject()->SetActive(false);
  }
  loading_ = false;
}

bool SceneLoader::isLoading() {
  SceneLoader* l = instance_.get();
  return l && l->loading_;
}

float SceneLoader::progress() {
  SceneLoader* l = instance_.get();
  Image* b = l ? l->bar.get() : nullptr;
  return b ? b->fillAmount : 0;
}

// An inactive cover counts as 0 whatever its alpha, which stays 1 after a failed start.
float SceneLoader::coverAlpha() {
  SceneLoader* l = instance_.get();
  CanvasGroup* g = l ? l->cover.get() : nullptr;
  return g && g->gameObject()->activeSelf() ? g->alpha : 0;
}

}  // namespace flurry
