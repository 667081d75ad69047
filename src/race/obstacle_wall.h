#pragma once
// A brick wall across the end path: the rolling win ball bursts it once, its loose pieces fly
// apart, fall for a moment and vanish.
#include <vector>

#include "platform/audio_source.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"

namespace flurry {

class ObstacleWall : public Component {
 public:
  /// The loose pieces, kinematic and hidden under breakparent until the burst.
  std::vector<Ref<Rigidbody>> mesh;
  /// Play the burst sound.
  bool canPlaySound = true;
  /// Where the burst's puff of snow comes out; its renderer's colour colours it. Null: none.
  Ref<GameObject> effect;
  /// Parent of the loose pieces, hidden until the burst.
  Ref<GameObject> breakparent;
  /// The intact wall, shown until the burst.
  Ref<GameObject> brick;
  /// Impulse scale of the pieces.
  float fallForce = 2.0f;
  /// The burst sound; null: silent.
  Ref<AudioSource> bricks;

  /// "SnowBall" entering the wall's trigger volume bursts it.
  void OnTriggerEnter(Collider* other) override;
  /// Swaps the wall for its pieces, throws them, plays the effect and the sound, and switches
  /// its own collider off so it bursts only once.
  void burst();
  /// A frame later every piece is thrown; 2.5 s later all of them stop and hide.
  Routine fallEffect();
};

}  // namespace flurry
