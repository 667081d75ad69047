#pragma once
// Particle bursts (finish confetti, snow puffs, knock-down stars), simulated headless so a run
// makes the same particles every time; app/ only draws them.
#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace flurry {

/// One live particle. Positions in world units, times in seconds of scaled time.
struct Particle {
  Vector3 position;  ///< world units
  Vector3 velocity;  ///< units / s
  Color color;       ///< alpha fades out over the lifetime when drawn
  float size = 0.2f;   ///< world units across
  float age = 0;       ///< seconds lived
  float lifetime = 1;  ///< seconds it lives in all
};

/// Every live particle of the engine; one per engine (Engine::system<Particles>()).
class Particles final : public EngineSystem {
 public:
  /// Most particles alive at once; a burst beyond it is cut short (the oldest stay).
  static constexpr int kMaxParticles = 4000;
  /// Pulled down by this, units / s².
  static constexpr float kGravity = 9.0f;

  /// Throws `count` particles out of `position` at up to `speed` units/s, each living
  /// `lifetime` seconds, into the current engine's particle system.
  static void burst(Vector3 position, Color color, int count, float speed, float lifetime);

  /// Same, on this system.
  void spawn(Vector3 position, Color color, int count, float speed, float lifetime);
  /// Live particles, oldest first.
  const std::vector<Particle>& live() const { return particles_; }
  /// Number of live particles.
  int aliveCount() const { return int(particles_.size()); }
  /// Advances every particle by `dt` seconds and drops the expired ones.
  void step(float dt);

  /// After the cameras and the game's own systems.
  int order() const override { return 100; }
  /// Steps the particles by the frame's scaled time, so a frozen game freezes them too.
  void afterLateUpdate(float dt) override { step(dt); }

 private:
  float nextUnit();  // 0..1 from the system's own generator, so bursts never shift the game's dice
  std::vector<Particle> particles_;
  std::uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace flurry
