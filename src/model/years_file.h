// The years file (.YRS), the year each player's report was made, and the old my-race file
// (.CVR) of earlier versions.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/tables.h"

namespace corvane {

// Year texts of players 1..16 (index 0 unused); nothing when the file does not exist.
std::optional<std::array<std::string, kMaxPlayers + 1>> readYearsFile(const std::string& path);

// The same, with the line each player's year starts on (0 for a player the file ends before),
// so that a year found wrong later can be shown where it stands.
struct YearsFileEntries {
  std::array<std::string, kMaxPlayers + 1> years;
  std::array<int, kMaxPlayers + 1> lines{};
};
std::optional<YearsFileEntries> readYearsFileEntries(const std::string& path);

// The file's text: 16 lines, each the year text of a player in double quotes.
std::string yearsFileText(const std::array<std::string, kMaxPlayers + 1>& years);

// Writes the years file at `path` (through a temporary file). Throws WriteError.
void writeYearsFile(const std::string& path, const std::array<std::string, kMaxPlayers + 1>& years);

// The player number the old my-race file names, when it exists and names one.
std::optional<int> readOldMyRaceFile(const std::string& path);

}  // namespace corvane
