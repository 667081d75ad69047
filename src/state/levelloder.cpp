/*
 * Turns stored numbers into a scene load: level 5 opens build index 5, level 6 opens the THISLEVEL
 * index.
 */
#include "state/levelloder.h"

#include "platform/prefs.h"
#include "platform/scene.h"

namespace flurry {

int levelloder::buildIndexToLoad() {
  if (PlayerPrefs::GetInt("level", 1) > 5) return PlayerPrefs::GetInt("THISLEVEL", 0);
  return PlayerPrefs::GetInt("level", 1);
}

void levelloder::Start() { SceneManager::LoadScene(buildIndexToLoad()); }

}  // namespace flurry
