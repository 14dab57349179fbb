/*
 * Records where a game's map lies and derives from that one path its folder and companion files.
 */
#include "model/game.h"

#include <filesystem>

#include "model/companion_files.h"

namespace corvane::model {

void Game::setMapPath(const std::string& path) {
  mapPath = path;
  // A bare file name has no parent path, so gameDir becomes "".
  gameDir = std::filesystem::path(path).parent_path().string();
  annotationPath = findCompanion(path, ".CVL");
  colourPath = findCompanion(path, ".CVC");
  raceDataPath = findCompanion(path, ".CVD");
  settingsPath = findCompanion(path, ".CVI");
  alliedPath = findCompanion(path, ".CVA");
}

}  // namespace corvane::model
