/*
 * Sets off confetti at each assigned spot whenever a "SnowBall" collider enters, so a second entry
 * plays it again.
 */
#include "race/finish_line.h"

#include "platform/physics.h"
#include "platform/rendering.h"

namespace flurry {

void FinishLine::OnTriggerEnter(Collider* other) {
  if (other && other->CompareTag("SnowBall")) play();
}

void FinishLine::play() {
  for (auto& spot : particlesystem) {
    if (!spot) continue;
    // This colour stands only for a spot without a MeshRenderer.
    Color c = Color::hex(0xFFD35C);
    if (auto* r = spot->GetComponent<MeshRenderer>()) c = r->material.color;
    Particles::burst(spot->transform()->position(), c, 40, 6.0f, 1.4f);
  }
}

}  // namespace flurry
