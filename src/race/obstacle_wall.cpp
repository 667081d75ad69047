/*
 * Turns a snowball's touch into the wall's collapse: burst() does the swap, puff and sound at
 * once, while fallEffect() carries on over later frames to move the loose pieces.
 */
#include "race/obstacle_wall.h"

#include "audio/sound_manager.h"
#include "platform/random.h"
#include "platform/rendering.h"

namespace flurry {

void ObstacleWall::OnTriggerEnter(Collider* other) {
  if (other && other->CompareTag("SnowBall")) burst();
}

void ObstacleWall::burst() {
  if (brick) brick->SetActive(false);
  if (breakparent) breakparent->SetActive(true);
  startRoutine(fallEffect());
  if (effect) {
    Color c = Color::hex(0xEAF4FF);
    // The pale tint set above stays only when the effect object has no MeshRenderer.
    if (auto* r = effect->GetComponent<MeshRenderer>()) c = r->material.color;
    Particles::burst(effect->transform()->position(), c, 60, 5.0f, 1.2f);
  }
  if (auto* own = gameObject()->GetComponent<Collider>()) own->setEnabled(false);
  if (canPlaySound && bricks) {
    // Through the effects channel, so the sound setting silences it like every other effect.
    SoundManager* sm = SoundManager::instance.get();
    // A mixer group already set on the source is kept.
    if (!bricks->outputAudioMixerGroup && sm && sm->audioSource) bricks->outputAudioMixerGroup = sm->audioSource->outputAudioMixerGroup;
    bricks->Play();
  }
}

Routine ObstacleWall::fallEffect() {
  co_await nextFrame();
  for (auto& piece : mesh) {
    if (!piece) continue;
    // Must come before the impulse, since a kinematic body ignores forces.
    piece->isKinematic = false;
    piece->useGravity = true;
    // Height is never negative, so no piece is thrown downwards; at fallForce 2 the upward part
    // runs from 0 to 6.
    const float x = Random::range(-3.0f, 3.0f), y = Random::range(0.0f, 3.0f), z = Random::range(-1.0f, 3.0f);
    piece->AddImpulse(Vector3{x, y, z} * fallForce);
  }
  co_await seconds(2.5f);
  for (auto& piece : mesh) {
    // Checked again, as a piece may have gone during the wait.
    if (!piece) continue;
    piece->isKinematic = false;
    piece->useGravity = false;
    piece->setVelocity({});
    piece->gameObject()->SetActive(false);
  }
}

}  // namespace flurry
