// "Save Map": the bitmap of the map canvas goes next to the game's map file. The widget
// grabs and writes the picture; the name and the messages are decided here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::interaction {

inline constexpr std::string_view kMapSavedPrefix = "Map saved to ";
// Our own wording for the two cases the game files do not settle.
inline constexpr std::string_view kNoMapToSave = "No game is loaded, so there is no map to save.";
inline constexpr std::string_view kMapNotSavedPrefix = "The map picture was not saved. ";

// The map path without its last four characters (".map"), then " Universe Map.bmp", or
// with a year above 0 " Universe Map<year>.bmp" (game1.map, 2450 -> game1 Universe
// Map2450.bmp). "" when no map is loaded.
std::string mapPicturePath(std::string_view mapPath, int16_t gameYear);

// "Map saved to <path>", shown once the file is written.
std::string mapSavedMessage(std::string_view picturePath);
// The message when the picture could not be written: `failure` names the file and the
// system's reason ("Cannot write PATH: the file is read-only").
std::string mapNotSavedMessage(std::string_view failure);

// "Export Map Picture...": the same picture under a name and in a format the user chooses.
// The filters offered, PNG first; the format a path asks for by its extension, whatever its
// case ("PNG", "BMP", nothing for any other); and the path to write: the one given, with the
// extension of the chosen filter added when it has neither.
const std::vector<std::string>& exportPictureFilters();
const char* pictureFormat(std::string_view path);
std::string exportPicturePath(std::string_view path, int filter);
// The name offered: Save Map's, as a PNG.
std::string exportPictureSuggestion(std::string_view mapPath, int16_t gameYear);

}  // namespace corvane::interaction
