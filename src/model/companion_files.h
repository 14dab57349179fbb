// The names of a game's companion files (GAME.CVI, GAME.YRS, ...) beside its map, found
// whatever the letter case the players and their tools spelled them in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/load_error.h"

namespace corvane::model {

// Companion file name: the map path with its last four characters replaced by `ext`.
std::string companionPath(const std::string& mapPath, std::string_view ext);

// The companion file as it is on disk: players and other tools write "game.cvi" as often as
// "GAME.CVI", so the name is matched without regard to (ASCII) case. The exact name wins when
// several differ only in case; with none there, the name of companionPath, to be created.
std::string findCompanion(const std::string& mapPath, std::string_view ext);

// Of the names that differ only in (ASCII) letter case, the one a file is read from: `exact`
// when it is among them, else the first in byte order, so that the same files give the same
// game whatever order the file system lists them in. The others are passed over.
struct SpellingChoice {
  std::string chosen;               // "" when `names` is empty
  std::vector<std::string> others;  // in byte order
};
SpellingChoice chooseSpelling(std::vector<std::string> names, std::string_view exact);

// The companion file with the names beside it that were passed over for it (full paths).
struct CompanionFile {
  std::string path;  // as findCompanion gives it
  std::vector<std::string> passedOver;
};
CompanionFile findCompanionFile(const std::string& mapPath, std::string_view ext);

// The warning that the file at `passedOverPath` was not read because `chosenPath`, whose
// name differs from it only in letter case, was read in its place.
LoadWarning passedOverWarning(const std::string& passedOverPath, const std::string& chosenPath);

}  // namespace corvane::model
