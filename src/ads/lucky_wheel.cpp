#include "ads/lucky_wheel.h"

#include <cmath>

#include "platform/button.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "platform/time.h"
#include "platform/toast.h"
#include "state/my_player_prefs.h"

namespace flurry {

namespace {
constexpr float kSpinSeconds = 3.0f;
constexpr float kTurn = 6.2831853f;
}  // namespace

void LuckyWheel::Spin() {
  if (spun_ || prizes.empty()) return;
  spun_ = true;
  if (Button* b = spinButton.get()) b->interactable = false;
  // The wheel's own draw: a segment, then four full turns and the way round to it.
  static std::uint64_t state = Random::currentSeed() ^ 0x5111EE1ull;
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  target_ = int((state >> 33) % prizes.size());
  const float step = kTurn / float(prizes.size());
  from_ = angle_;
  to_ = std::floor(angle_ / kTurn) * kTurn + 4 * kTurn + float(target_) * step;
  t_ = 0;
}

void LuckyWheel::Close() { SceneManager::UnloadScene("LuckyWheel"); }

void LuckyWheel::Update() {
  if (t_ >= 0) {
    // Real time: the wheel turns even while the game under it is frozen.
    t_ = std::min(kSpinSeconds, t_ + Time::unscaledDeltaTime);
    const float u = t_ / kSpinSeconds;
    angle_ = from_ + (to_ - from_) * (1 - (1 - u) * (1 - u) * (1 - u));
    if (t_ >= kSpinSeconds) {
      t_ = -1;
      paid_ = prizes[size_t(target_)];
      MyPlayerPrefs::addCoins(paid_);
      Log::info("LuckyWheel: the spin paid " + std::to_string(paid_) + " coins");
      if (Text* r = result.get()) r->text = "+" + std::to_string(paid_) + " coins!";
      Toast::show("You won " + std::to_string(paid_) + " coins!");
    }
  }
  // Segment i sits under the pointer at the top when the wheel has turned i steps.
  const float step = kTurn / float(std::max<std::size_t>(1, segments.size()));
  for (std::size_t i = 0; i < segments.size(); ++i) {
    RectTransform* r = segments[i].get();
    if (!r) continue;
    const float a = float(i) * step - angle_;
    r->setAnchoredPosition({std::sin(a) * radius, std::cos(a) * radius});
  }
}

}  // namespace flurry
