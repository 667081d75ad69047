#pragma once
// Scenery that may stand between the race camera and the player (a gate's beam and posts, a
// staircase) turns see-through while it is in the way, so the player is always seen, and solid
// again once it is not. Looks only: colliders, triggers and the race are untouched.
//
// Rules:
// - The pieces are the mesh renderers at and below the component's object, taken as it starts;
//   they stand still (scenery), so a ball round them, taken then too, rules most frames out.
// - A piece is in the way when the line from the drawn camera's eye to the player's middle or
//   head passes through the piece's box (each primitive fits its unit cube), grown by `margin`
//   world units on every side.
// - While any piece is in the way, every piece fades (the whole beam or staircase, not a hole in
//   it) to `seeThroughAlpha` of its own alpha, over `fadeSeconds` of real time; back the same way.
#include <vector>

#include "platform/math.h"
#include "platform/mesh_renderer.h"
#include "platform/object.h"

namespace flurry {

class SeeThrough : public Component {
 public:
  /// Share of its own alpha a piece keeps while it is in the way (0..1).
  float seeThroughAlpha = 0.3f;
  /// Seconds of real time a full fade takes.
  float fadeSeconds = 0.2f;
  /// World units the pieces' boxes are grown by for the test.
  float margin = 0.15f;

  /// Whether the segment from `eye` to `target` (world points) passes through `piece`'s unit
  /// cube grown by `margin` world units. A piece with a zero scale axis is never in the way.
  static bool blocksView(const Transform& piece, Vector3 eye, Vector3 target, float margin);
  /// Whether the segment from `a` to `b` meets the box of `halfExtents` about the origin.
  static bool segmentMeetsBox(Vector3 a, Vector3 b, Vector3 halfExtents);

  /// How far the fade has gone: 0 solid, 1 fully see-through.
  float fade() const { return fade_; }

  /// Takes the pieces and their own alphas.
  void Start() override;
  /// Checks the line of sight and moves the fade.
  void LateUpdate() override;

 private:
  struct Piece {
    Ref<MeshRenderer> renderer;
    float alpha = 1.0f;
  };
  std::vector<Piece> pieces_;
  float fade_ = 0.0f;
  // A ball round every piece, world units, taken as it starts.
  Vector3 centre_{};
  float radius_ = 0.0f;
  bool inTheWay() const;
  bool nearLine(Vector3 a, Vector3 b) const;
};

}  // namespace flurry
