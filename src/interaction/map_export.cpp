/*
 * Builds the names and messages for saving the map picture, working on text alone and touching no
 * file. The export suggestion starts from the Save Map name, and the export path uses the format
 * check to tell whether an extension is missing.
 */
#include "interaction/map_export.h"

#include <cctype>

namespace corvane::interaction {

std::string mapPicturePath(std::string_view mapPath, int16_t gameYear) {
  if (mapPath.empty()) return {};
  // A path shorter than four characters contributes nothing, so the name then starts at " Universe
  // Map".
  std::string path(mapPath.substr(0, mapPath.size() >= 4 ? mapPath.size() - 4 : 0));
  path += " Universe Map";
  if (gameYear > 0) path += std::to_string(gameYear);
  path += ".bmp";
  return path;
}

std::string mapSavedMessage(std::string_view picturePath) {
  return std::string(kMapSavedPrefix) + std::string(picturePath);
}

std::string mapNotSavedMessage(std::string_view failure) {
  return std::string(kMapNotSavedPrefix) + std::string(failure);
}

const std::vector<std::string>& exportPictureFilters() {
  static const std::vector<std::string> filters = {"PNG picture (*.png)", "BMP picture (*.bmp)"};
  return filters;
}

const char* pictureFormat(std::string_view path) {
  // Only the path's characters are lowered, so suffixes must be given in lower case.
  auto endsWith = [&](std::string_view suffix) {
    if (path.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(path[path.size() - suffix.size() + i])) != suffix[i])
        return false;
    return true;
  };
  if (endsWith(".png")) return "PNG";
  if (endsWith(".bmp")) return "BMP";
  return nullptr;
}

std::string exportPicturePath(std::string_view path, int filter) {
  std::string out(path);
  // An unrecognised extension is kept: "a.jpg" with filter 1 becomes "a.jpg.bmp".
  if (!pictureFormat(out)) out += filter == 1 ? ".bmp" : ".png";
  return out;
}

std::string exportPictureSuggestion(std::string_view mapPath, int16_t gameYear) {
  std::string path = mapPicturePath(mapPath, gameYear);
  // Skips the empty name given when no map is loaded.
  if (path.size() > 4) path.replace(path.size() - 4, 4, ".png");
  return path;
}

}  // namespace corvane::interaction
