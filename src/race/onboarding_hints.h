#pragma once
// The first races' hints: a hand and a line of text on how to steer, an arrow and a pulse on the
// player's own ramp lane, a mark on the snow meter for "enough for the ramp", and "collect more
// snow" when the player stands at its half-built ramp with no snow. They show in the tutorial
// and in the first main level until that level is won once; the win is stored
// ("OnboardingDone"), so they never come back. These are objects of their own: the menu's
// TutorialObjects (shown only after the tutorial) are another thing.
//
// Rules:
// - Everything is hidden until the race is on and again once it is decided.
// - The steering hint goes once the player has walked `steerDistance` units from the start.
// - The lane arrow stands over the foot of the player's own lane at its current gate while that
//   lane's ramp is not full (a staircase lane: until it is climbed) and the player is not within
//   1.5 units of it; the pulse on the foot stays until the ramp is full.
// - The meter's mark sits at the share of a full meter the player's ramp still needs (the stock
//   that fills it from where it stands); it hides on a staircase lane and on a full ramp.
// - "Collect more snow" shows while the player is within `nearRamp` units of its ramp's foot,
//   holds no snow and the ramp is begun but not full.
// Looks only: nothing here moves a racer or changes the race.
#include "platform/object.h"
#include "platform/rect_transform.h"
#include "race/race_modes.h"

namespace flurry {

class OnboardingHints : public Component {
 public:
  // Setup (set by the scene builder). Any of them may be null.
  /// The steering hint (hand and text), on a screen canvas.
  Ref<GameObject> steerHint;
  /// The hand inside it, dragged to and fro.
  Ref<Transform> hand;
  /// "Collect more snow", on a screen canvas.
  Ref<GameObject> moreSnowHint;
  /// The arrow over the own lane (a world object); it bobs.
  Ref<GameObject> laneArrow;
  /// The pulse on the own lane's foot (a world object); it grows and shrinks.
  Ref<GameObject> lanePulse;
  /// Units the player walks before the steering hint goes.
  float steerDistance = 3.0f;
  /// Units from the ramp's foot within which "collect more snow" may show.
  float nearRamp = 2.5f;

  /// Whether the hints show in a race of `mode` on main level `level` (from 0), given whether
  /// the first main level has been won already.
  static bool shows(RaceMode mode, int level, bool firstLevelWon);
  /// Whether the stored progress has put the hints away for good.
  static bool firstLevelWon();
  /// A won race: the first main level's win puts the hints away for good (stored at once).
  static void recordWin(RaceMode mode, int level);
  /// Share of a full snow meter (0..1) the ramp still needs at fill `rampFill` (0 empty, 1 full).
  static float enoughMark(float rampFill);
  /// Whether "collect more snow" shows: `stock` of snow held, the ramp's fill, and how far the
  /// player stands from its foot (units).
  static bool needsMoreSnow(float stock, float rampFill, float distanceToFoot, float nearRamp);

  /// Whether this race shows the hints (taken as it starts).
  bool active() const { return active_; }

  /// Reads whether this race shows the hints; hides everything.
  void Start() override;
  /// Moves each hint to the race's state.
  void Update() override;

 private:
  void hideAll();
  bool active_ = false;
  bool steered_ = false;
  bool startTaken_ = false;
  Vector3 start_{};
  float clock_ = 0.0f;
};

}  // namespace flurry
