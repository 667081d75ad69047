#pragma once
// The level catalogue: which level scene each main level opens and how long it may take.
#include <cstddef>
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

  /// Largest catalogue file read, in bytes.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  /// Reads and checks a catalogue file. False (one error line naming the file and the field, or
  /// that line in `error` instead when given) when it is bad; the catalogue is then left empty.
  bool load(const std::string& path, std::string* error = nullptr);
  /// Same, from the text of a catalogue; `fileName` names it in the error line.
  bool parse(const std::string& text, const std::string& fileName, std::string* error = nullptr);
  /// The catalogue the game falls back on when its file is refused: the built-in list of the
  /// shipped level files, keeping those in `dir` that validate (main levels renumbered in
  /// order, each with its built-in time). Logs nothing; `refused` lists the files left out.
  static LevelsNumberManager builtIn(const std::string& dir, std::vector<std::string>& refused);
  /// True for a name a catalogue may list: a plain file name inside the levels folder (no
  /// folder part, not "." or "..", no NUL byte).
  static bool plainFileName(const std::string& name);

  /// Build index of main level i, or -1 (with a log line) when i is outside `levels`.
  int buildIndexOf(int levelIndex) const;
  /// Time limit of main level i in seconds, or 0 (with a log line) when unknown.
  float timeOf(int levelIndex) const;
  /// Number of main level scenes.
  int sceneCount() const { return int(levelFiles.size()); }

  /// The catalogue of the levels folder (catalogue.json in levelsDir()), read once per folder.
  /// A refused file gives one error line and the builtIn() list of that folder.
  static const LevelsNumberManager& shipped();
  /// Folder of the level files and the catalogue: the one set by setLevelsDir, else the
  /// installed assets/levels.
  static std::string levelsDir();
  /// Reads levels from `dir` from now on ("" goes back to the installed folder); the next
  /// shipped() reads that folder's catalogue. Call before the scenes are registered.
  static void setLevelsDir(const std::string& dir);
};

}  // namespace flurry
