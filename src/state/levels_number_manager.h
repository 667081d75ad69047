#pragma once
// The level catalogue: which level scene each main level opens and how long it may take.
#include <string>
#include <vector>

namespace flurry {

class LevelsNumberManager {
 public:
  /// Scenes in the build before the first level scene.
  static constexpr int levelMarginScenes = 3;

  /// Entry i: scene offset of main level i (build index = levelMarginScenes + levels[i]).
  std::vector<int> levels;
  /// Whole seconds a decent player needs, indexed by scene offset (not by level index).
  std::vector<float> levelsTime;
  /// Level files of the main level scenes, by scene offset (names inside assets/levels/).
  std::vector<std::string> levelFiles;
  /// Level file of the tutorial scene.
  std::string tutorialFile;
  /// Layout files of the Boss scene, one layout each.
  std::vector<std::string> bossFiles;
  /// Layout files of the Hurdles scene, by Hurdles level.
  std::vector<std::string> hurdlesFiles;

  /// Reads and checks a catalogue file. False (one error line naming the file and the field)
  /// when it is bad; the catalogue is then left empty.
  bool load(const std::string& path);
  /// Same, from the text of a catalogue; `fileName` names it in the error line.
  bool parse(const std::string& text, const std::string& fileName);

  /// Build index of main level i, or -1 (with a log line) when i is outside `levels`.
  int buildIndexOf(int levelIndex) const;
  /// Time limit of main level i in seconds, or 0 (with a log line) when unknown.
  float timeOf(int levelIndex) const;
  /// Number of main level scenes.
  int sceneCount() const { return int(levelFiles.size()); }

  /// The catalogue the game ships with (assets/levels/catalogue.json), read once.
  static const LevelsNumberManager& shipped();
  /// Folder of the level files.
  static std::string levelsDir();
};

}  // namespace flurry
