/*
 * Runs the Hurdles level list: which levels are open, which one is selected, and buying or playing
 * it. The stored unlocks are the lasting record, and each level's isLocked is a working copy that
 * checkForLockedUnlockedLevels brings in line with them. Update watches the scroll list and calls
 * selectLevel when it settles, which points the buttons at that page's level. Pages and levels
 * share one index, so the list's panels must stand in the same order as levels. Purchases and
 * selections end in UpdateUI, which derives the looks and buttons from isLocked and the current
 * page.
 */
#include "extras/hurdles_manager.h"

#include "ads/max_ad_manager.h"
#include "audio/sound_manager.h"
#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "flow/ui.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene_loader.h"
#include "platform/ui.h"
#include "state/my_player_prefs.h"
#include "state/race_request.h"

namespace flurry {

namespace {
void show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

void clickSound() {
  if (SoundManager* s = SoundManager::instance.get()) s->ButtonsSFX();
}

// The listeners a selection puts on a button replace the builder's, click included.
void setClick(Button* b, std::function<void()> step) {
  if (!b) return;
  // Without this, each selection would add one more listener, and a single press would also act
  // for levels selected earlier.
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener([step = std::move(step)] {
    clickSound();
    step();
  });
}
}  // namespace

void HurdlesManager::Start() {
  show(hurdlesPanel, false);
  checkForLockedUnlockedLevels();
  const int selected = MyPlayerPrefs::getSelectedLevel();
  show(hurdlesGesture, PlayerPrefs::GetInt(MyPlayerPrefs::HurdlePlayed, 0) == 0 && selected > 0);
  // Tests for exactly 1, so a player whose stored level is already 2 or more does not get the
  // panel. The flag is stored as the panel is shown, which keeps it from appearing on a later
  // visit.
  if (selected == 1 && PlayerPrefs::GetInt(MyPlayerPrefs::HurdleIntroduced, 0) == 0) {
    show(hurdlesUnlockedPanel, true);
    PlayerPrefs::SetInt(MyPlayerPrefs::HurdleIntroduced, 1);
  }
}

void HurdlesManager::Update() {
  // The list moves only while it shows; a settle (or a new page settled on) picks its level.
  const ScrollSnap* list = scrollSnap.get();
  if (!list || !list->isActiveAndEnabled()) return;
  const bool settled = list->isSettled();
  // Acts on the change from moving to settled, not on each settled frame. The page comparison also
  // catches a jump from page 0 to page 2 that was never seen as unsettled.
  if (settled && (!wasSettled_ || list->currentPage() != selected_)) selectLevel();
  wasSettled_ = settled;
}

// A level's unlock is stored under its name, so a name that is also another entry's key (or
// another level's) would read or overwrite that entry: such a level is left locked for good.
void HurdlesManager::checkLevels() {
  // Rebuilt on each check to the size of levels, so the loops in checkForLockedUnlockedLevels can
  // index both with the same i.
  refused_.assign(levels.size(), false);
  std::set<std::string> seen;
  for (size_t i = 0; i < levels.size(); ++i) {
    const Level& l = levels[i];
    std::string why;
    if (l.name.empty()) why = "has no name";
    else if (MyPlayerPrefs::storedType(l.name)) why = "is named after the stored key \"" + l.name + "\"";
    else if (!seen.insert(l.name).second) why = "shares the name \"" + l.name + "\" with an earlier level";
    else if (l.price < 0) why = "has a negative price (" + std::to_string(l.price) + ")";
    if (why.empty()) continue;
    refused_[i] = true;
    // The check runs again after each purchase; remembering index and name together keeps the same
    // fault from being logged twice, while a renamed level can be reported anew.
    if (reported_.insert(std::to_string(i) + "|" + l.name).second)
      Log::error("hurdles: level " + std::to_string(i + 1) + " " + why + "; it stays locked");
  }
}

bool HurdlesManager::isRefused(int i) const {
  return i >= 0 && i < int(refused_.size()) && refused_[size_t(i)];
}

// Writes to the store first and reads it last, so levels opened by the ads-off flag or set open by
// the builder go through the same final pass as bought ones. Refused levels are skipped in both
// writing passes, since their name may be the key of some other entry. An unlock made while ads
// are off is stored and therefore outlasts that flag.
void HurdlesManager::checkForLockedUnlockedLevels() {
  checkLevels();
  const bool adsOff = MaxAdManager::Instance && MaxAdManager::Instance->disableAllAds36;
  auto store = [](const Level& l) {
    if (MyPlayerPrefs::getHurdleUnlock(l.name) != 1) MyPlayerPrefs::setHurdleUnlock(l.name, 1);
  };
  for (size_t i = 0; i < levels.size(); ++i) {
    if (refused_[i]) continue;
    if (adsOff) store(levels[i]);
  }
  for (size_t i = 0; i < levels.size(); ++i)
    if (!refused_[i] && !levels[i].isLocked) store(levels[i]);
  for (size_t i = 0; i < levels.size(); ++i) {
    Level& l = levels[i];
    if (refused_[i]) l.isLocked = true;
    else if (MyPlayerPrefs::getHurdleUnlock(l.name) == 1) l.isLocked = false;
  }
  UpdateUI();
}

void HurdlesManager::openHurdleLevels() {
  show(hurdlesPanel, true);
  // A second opening restarts the preview; the first one's deaf buttons are put right by it.
  stopRoutine(preview_);
  preview_ = startRoutine(animateModes());
  selectLevel();
  UpdateUI();
}

void HurdlesManager::closeHurdleLevels() { show(hurdlesPanel, false); }

// Steps through the list as a preview: 0.1 s of waiting, then 0.25 s for each panel, so three
// panels take about 0.85 s. A panel's button goes deaf when its step begins, and they are all
// switched on again only after the return to the first page, so a run stopped midway leaves some
// of them deaf.
Routine HurdlesManager::animateModes() {
  animatingModes = true;
  co_await realtime(0.1f);
  if (scrollSnap) scrollSnap->goToScreen(0);
  for (int p = 0; p < panelCount(); ++p) {
    setPanelResponsive(p, false);
    if (scrollSnap) scrollSnap->goToScreen(p + 1);
    co_await realtime(0.25f);
  }
  if (scrollSnap) scrollSnap->goToScreen(0);
  for (int p = 0; p < panelCount(); ++p) setPanelResponsive(p, true);
  animatingModes = false;
}

void HurdlesManager::selectLevel() {
  const int i = scrollSnap ? scrollSnap->currentPage() : 0;
  // Recorded even for a page without a level; otherwise Update would see a new page and select
  // again on each settled frame.
  selected_ = i;
  // The shared buttons keep their earlier listeners here, but UpdateUI hides the play button and
  // makes the buy button unresponsive.
  if (i < 0 || i >= int(levels.size())) {
    UpdateUI();
    return;
  }
  if (levelPrice) levelPrice->text = std::to_string(levels[size_t(i)].price);
  // The listeners can outlive this component, so they hold a Ref and an index and look both up
  // when pressed.
  Ref<HurdlesManager> self(this);
  setClick(panelButton(i), [self, i] {
    HurdlesManager* m = self.get();
    if (!m || i >= int(m->levels.size())) return;
    // The lock is read at the press, not at the selection, so the same listener buys first and
    // plays once the level is open.
    if (m->levels[size_t(i)].isLocked) {
      m->buyLevel(i);
    } else {
      MyPlayerPrefs::setHurdlesLevel(i);
      m->play();
    }
  });
  setClick(lockedLevelButton.get(), [self, i] {
    if (HurdlesManager* m = self.get()) m->buyLevel(i);
  });
  // There is no lock test here: this relies on UpdateUI showing the play button only for an open
  // level.
  setClick(playLevelButton.get(), [self, i] {
    HurdlesManager* m = self.get();
    if (!m) return;
    MyPlayerPrefs::setHurdlesLevel(i);
    m->play();
  });
  UpdateUI();
}

void HurdlesManager::buyLevel(int i) {
  if (i < 0 || i >= int(levels.size())) {
    Log::error("hurdles: no level " + std::to_string(i) + " to buy (" + std::to_string(levels.size()) + " levels)");
    return;
  }
  Level& l = levels[size_t(i)];
  // A second press after a purchase ends here, before coins are taken again.
  if (isRefused(i) || !l.isLocked) return;
  if (!MyPlayerPrefs::canBuyItem(l.price)) {
    if (GameManager* hub = GameManager::instance.get()) hub->showNotEnoughCoins();
    return;
  }
  MyPlayerPrefs::subCoins(l.price);
  MyPlayerPrefs::setHurdleUnlock(l.name, 1);
  l.isLocked = false;
  // Finds the unlock just stored, so the level stays open, and refreshes the looks and buttons
  // through UpdateUI.
  checkForLockedUnlockedLevels();
  if (ui* counter = ui::instance.get()) counter->UpdateEarning();
}

void HurdlesManager::UpdateUI() {
  for (const Level& l : levels) {
    show(l.lockedLook, l.isLocked);
    show(l.openLook, !l.isLocked);
  }
  const int i = scrollSnap ? scrollSnap->currentPage() : 0;
  const bool known = i >= 0 && i < int(levels.size());
  const bool open = known && !levels[size_t(i)].isLocked;
  if (playLevelButton) playLevelButton->gameObject()->SetActive(open);
  if (lockedLevelButton) {
    lockedLevelButton->gameObject()->SetActive(!open);
    // The price plays no part here: a level the player cannot afford stays pressable, so that
    // buyLevel can show the notice about coins.
    lockedLevelButton->interactable = known && !isRefused(i);
  }
}

void HurdlesManager::play() {
  // The level comes from the store, so callers must call setHurdlesLevel before play.
  const int i = MyPlayerPrefs::getHurdlesLevel();
  RaceRequest::open({RaceMode::Hurdles, -1, i});
  // The race scene reads the request as it opens, so it plays the level without its menu.
  if (GamePlayManager* race = GamePlayManager::instance.get()) race->Home();
  else SceneLoader::load(MyPlayerPrefs::gameplay);
}

// Returns null for a missing list, a page out of range or a panel without a Button; setClick and
// setPanelResponsive both accept that.
Button* HurdlesManager::panelButton(int i) const {
  RectTransform* content = scrollSnap ? scrollSnap->content.get() : nullptr;
  if (!content || i < 0 || i >= content->transform()->childCount()) return nullptr;
  return content->transform()->child(i)->gameObject()->GetComponent<Button>();
}

int HurdlesManager::panelCount() const {
  RectTransform* content = scrollSnap ? scrollSnap->content.get() : nullptr;
  return content ? content->transform()->childCount() : 0;
}

void HurdlesManager::setPanelResponsive(int p, bool on) {
  if (Button* b = panelButton(p)) b->interactable = on;
}

}  // namespace flurry
