#pragma once
// A racer's body built from primitives (legs, body, head, arms, a bag on the back, a woolly
// hat) and posed by name. The object's origin is between the feet; the character faces +z.
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/mesh.h"

namespace flurry {

/// The poses a character can strike; the animator's state names map onto them.
enum class CharacterPose : std::uint8_t { Stand, Walk, KnockedDown, Slide, Kick, Dance, Run, Fall };

/// One primitive of a posed character, in the character object's local space.
struct CharacterPart {
  PrimitiveShape shape = PrimitiveShape::Box;  ///< which primitive
  Vector3 position;                            ///< of the primitive's centre, character space
  Quaternion rotation;                         ///< character space
  Vector3 scale{1, 1, 1};                      ///< of the primitive, height included
  Color color;                                 ///< the part's colour
};

/// Draws a posed character at its object while active and enabled.
class CharacterVisual : public Component {
 public:
  /// Indices into the parts list, in build order.
  enum Part { kLeftLeg, kRightLeg, kBody, kBag, kHead, kLeftEye, kRightEye, kHat, kPompom, kLeftArm, kRightArm, kPartCount };

  CharacterPose pose = CharacterPose::Stand;  ///< set by the animator (or the game)
  float poseTime = 0;         ///< seconds of scaled time in the current pose; restarts on a change
  float animationSpeed = 1;   ///< multiplies the walk cycle (faster racers step faster)
  Color bodyColor = Color::hex(0xE8574B);  ///< jacket: the racer's colour
  Color skinColor = Color::hex(0xF6CDA8);  ///< head
  Color bagColor = Color::hex(0x7A5A43);   ///< the bag on the back
  Color hatColor = Color::hex(0xFFFFFF);   ///< the woolly hat's band (its pompom takes bodyColor)
  Color legColor = Color::hex(0x3B4A6B);   ///< trousers
  bool showBag = true;                     ///< off: no bag
  bool showHat = true;                     ///< off: no hat
  bool visible = true;        ///< off: nothing drawn
  bool castShadow = true;     ///< blob shadow under the feet
  float height = 1.0f;        ///< uniform scale on top of the transform (1 ≈ 1.6 units tall)

  /// Pose by the animator's state name ("Walk", "walk", "KnockedDown", "slide", "Kick", ...);
  /// an unknown name gives Stand.
  static CharacterPose poseFromName(std::string_view name);
  /// The pose's name as the animator spells it ("Stand", "Walk", "KnockedDown", ...).
  static const char* poseName(CharacterPose p);
  /// Switches pose, restarting poseTime when it changes.
  void setPose(CharacterPose p);

  /// The posed parts for the current pose and poseTime (kPartCount entries; hidden bag or hat
  /// get a zero scale so indices stay put).
  std::vector<CharacterPart> parts() const;
  /// Same for any pose and time, without touching the component.
  std::vector<CharacterPart> partsFor(CharacterPose p, float t) const;

  /// Advances poseTime by the scaled frame time, restarting it when the pose changed.
  void Update() override;
  /// Joins the render world's list of things to draw.
  void OnEnable() override;
  /// Leaves it.
  void OnDisable() override;

 private:
  CharacterPose lastPose_ = CharacterPose::Stand;
};

}  // namespace flurry
