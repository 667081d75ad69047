#pragma once
// The reaction faces of the racers' name tags, drawn in code as bitmaps (no image files) and
// registered in UiTextures on first use: knock-down faces (dizzy, angry, ouch), cheers (happy,
// laugh, wink) and wins (star eyes, crown, cool shades).
#include <string>
#include <vector>

namespace flurry {

class EmojiFaces {
 public:
  /// UiTextures id of a named face; 0 (a plain rect) with one log line for an unknown name.
  static int get(const std::string& name);
  /// Faces shown when the racer is knocked down.
  static const std::vector<std::string>& hitFaces();
  /// Faces shown when the racer's ramp is full.
  static const std::vector<std::string>& cheerFaces();
  /// Faces shown when the racer wins.
  static const std::vector<std::string>& winFaces();
  /// Edge length of each face bitmap, pixels.
  static constexpr int kSize = 128;
};

}  // namespace flurry
