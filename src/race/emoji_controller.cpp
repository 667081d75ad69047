#include "race/emoji_controller.h"

#include <string>

#include "race/race_context.h"
#include "platform/camera.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "race/player_controller.h"

namespace flurry {

void EmojiController::Start() {
  hideEmojis();
  Transform* up = transform()->parent();
  const bool onPlayer = up && up->gameObject()->GetComponent<PLayerController>();
  if (onPlayer) {
    if (name) name->text = "PLAYER";
    if (ballScale)
      if (Transform* meter = ballScale->transform()->parent()) meter->gameObject()->SetActive(true);
  } else if (name) {
    // Bots pass for other players online; two of them may well draw the same number.
    name->text = "USER" + std::to_string(Random::range(10, 1000));
  }
}

void EmojiController::hit() { react(hitEmojis); }
void EmojiController::cheer() { react(cheerEmojis); }
void EmojiController::win() { react(winEmojis); }

void EmojiController::hideEmojis() {
  for (auto* list : {&hitEmojis, &cheerEmojis, &winEmojis})
    for (Ref<GameObject>& icon : *list)
      if (icon) icon->SetActive(false);
}

void EmojiController::react(std::vector<Ref<GameObject>>& icons) {
  for (Ref<GameObject>& icon : icons)
    if (icon) icon->SetActive(false);
  if (!icons.empty()) {
    if (GameObject* icon = icons[size_t(Random::range(0, int(icons.size())))].get()) {
      // A pop still growing from the last time this icon was drawn must not fight the new one.
      Tween::kill(icon->transform());
      icon->transform()->localScale = Vector3::zero();
      icon->SetActive(true);
      Tween::scale(icon->transform(), Vector3::one(), kPopSeconds).setEase(Ease::OutBack);
    }
  }
  // Each reaction clears the tag on its own clock, so a second reaction inside the window goes
  // with the first one's timer. A hidden racer has no clock to run it on.
  if (gameObject()->activeInHierarchy()) invoke(kHideAfter, [this] { hideEmojis(); });
}

void EmojiController::LateUpdate() {
  RaceContext* race = RaceContext::current();
  Transform* cam = race && race->playerCamera ? race->playerCamera() : nullptr;
  if (cam) transform()->LookAt(cam);
}

}  // namespace flurry
