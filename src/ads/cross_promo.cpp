/*
 * Draws one game at random each time the panel is enabled, and points the panel's name, preview
 * and button at it.
 */
#include "ads/cross_promo.h"

#include "ads/max_ad_manager.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/os.h"
#include "platform/random.h"
#include "platform/text.h"

namespace flurry {


void CrossPromo::OnEnable() {
  for (Game& g : games)
    if (GameObject* v = g.video.get()) v->SetActive(false);
  GameObject* panel = parent.get();
  MaxAdManager* ads = MaxAdManager::Instance.get();
  if (games.empty() || !ads || !ads->showCrossPromo) {
    if (panel) panel->SetActive(false);
    return;
  }
  if (!seeded_) {
    state_ = Random::currentSeed() ^ 0xC505C505ull;
    seeded_ = true;
  }
  state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
  // The high 31 bits are used because the low bits of such a generator repeat quickly. The list is
  // not empty here, so the remainder is defined: 10 with 4 games gives 2.
  drawn_ = int((state_ >> 33) % games.size());
  Game& g = games[size_t(drawn_)];
  if (panel) panel->SetActive(true);
  if (GameObject* v = g.video.get()) v->SetActive(true);
  if (Text* t = Name.get()) t->text = g.gameName;
  if (Button* b = button.get()) {
    // Without this, each enable would add another link to the same button.
    b->onClick.RemoveAllListeners();
    const std::string link = g.gameLink;
    b->onClick.AddListener([link] {
      if (MaxAdManager* m = MaxAdManager::Instance.get()) m->isShowingAd = true;
      Os::openLink(link);
    });
  }
}

}  // namespace flurry
