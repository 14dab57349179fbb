#include "interaction/map_export.h"

namespace corvane::interaction {

std::string mapPicturePath(std::string_view mapPath, int16_t gameYear) {
  if (mapPath.empty()) return {};
  std::string path(mapPath.substr(0, mapPath.size() >= 4 ? mapPath.size() - 4 : 0));
  path += " Universe Map";
  if (gameYear > 0) path += std::to_string(gameYear);
  path += ".bmp";
  return path;
}

std::string mapSavedMessage(std::string_view picturePath) {
  return std::string(kMapSavedPrefix) + std::string(picturePath);
}

std::string mapNotWrittenMessage(std::string_view picturePath) {
  return std::string(kMapNotWrittenPrefix) + std::string(picturePath);
}

}  // namespace corvane::interaction
