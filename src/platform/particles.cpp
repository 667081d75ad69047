/*
 * Simulates short-lived particles in one vector: spawn appends randomised ones and step moves,
 * ages and removes them. burst is a shortcut to the current engine's instance. The random numbers
 * come from rng_ alone, so the same calls in the same order give the same particles.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace flurry {

void Particles::burst(Vector3 position, Color color, int count, float speed, float lifetime) {
  Engine::current().system<Particles>().spawn(position, color, count, speed, lifetime);
}

float Particles::nextUnit() {
  // xorshift32: cheap, and private to the particles.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The low 24 bits fit a float exactly, and dividing by their maximum makes both 0 and 1 possible
  // results.
  return float(rng_ & 0xFFFFFF) / float(0xFFFFFF);
}

void Particles::spawn(Vector3 position, Color color, int count, float speed, float lifetime) {
  // Written as !(lifetime > 0) so that NaN is refused too.
  if (count <= 0 || !(lifetime > 0)) return;
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
    Log::error("Particles: burst at a position that is not a number; skipped");
    return;
  }
  int room = kMaxParticles - int(particles_.size());
  // With 3990 alive, a burst of 50 adds only 10.
  if (count > room) count = std::max(0, room);
  speed = std::max(0.0f, speed);
  for (int i = 0; i < count; ++i) {
    // Directions over the upper hemisphere mostly: bursts should spray up and out, not into
    // the ground.
    float th = nextUnit() * 2 * kPi;
    float up = 0.25f + 0.75f * nextUnit();
    // Completes a unit vector: up 0.6 gives side 0.8. The max keeps rounding from passing a
    // negative number to sqrt.
    float side = std::sqrt(std::max(0.0f, 1 - up * up));
    float s = speed * (0.45f + 0.55f * nextUnit());
    Particle p;
    p.position = position;
    p.velocity = Vector3{side * std::cos(th), up, side * std::sin(th)} * s;
    float tint = 0.85f + 0.15f * nextUnit();
    p.color = Color(color.r * tint, color.g * tint, color.b * tint, color.a);
    p.size = 0.12f + 0.16f * nextUnit();
    p.lifetime = lifetime * (0.6f + 0.4f * nextUnit());
    particles_.push_back(p);
  }
}

void Particles::step(float dt) {
  if (!(dt > 0)) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= kGravity * dt;
    // The floor at 0 stops a long step from reversing the motion: 0.1 s keeps 88% of the velocity,
    // 1 s keeps none.
    p.velocity *= std::max(0.0f, 1.0f - 1.2f * dt);  // air drag keeps bursts compact
    p.position += p.velocity * dt;
  }
  // remove_if preserves the order of the survivors, which keeps live() oldest first.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
}

}  // namespace flurry
