#include "model/game.h"

#include <filesystem>

#include "model/text_io.h"

namespace corvane {

void Game::setMapPath(const std::string& path) {
  mapPath = path;
  gameDir = std::filesystem::path(path).parent_path().string();
  annotationPath = companionPath(path, ".CVL");
  colourPath = companionPath(path, ".CVC");
  raceDataPath = companionPath(path, ".CVD");
  settingsPath = companionPath(path, ".CVI");
}

}  // namespace corvane
