// The years file (.YRS), the year each player's report was made, and the old my-race file
// (.CVR) of earlier versions.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/load_error.h"
#include "model/tables.h"

namespace corvane::model {

// Year texts of players 1..16 (index 0 unused); nothing when the file does not exist.
std::optional<std::array<std::string, kMaxPlayers + 1>> readYearsFile(const std::string& path);

// The same, with the line each player's year stands on (0 for a player the file ends before),
// so that a year found wrong later can be shown where it stands. Line n holds player n's
// year, whatever another line holds. What is wrong with the file (a line of more than one
// year, a year that is no number, a file of more or fewer than 16 lines, one that cannot be
// read) is told in `warnings` when given; a file that cannot be read gives nothing.
struct YearsFileEntries {
  std::array<std::string, kMaxPlayers + 1> years;
  std::array<int, kMaxPlayers + 1> lines{};
};
std::optional<YearsFileEntries> readYearsFileEntries(const std::string& path,
                                                     std::vector<LoadWarning>* warnings = nullptr);

// The file's text: 16 lines, each the year text of a player in double quotes.
std::string yearsFileText(const std::array<std::string, kMaxPlayers + 1>& years);

// Writes the years file at `path` (through a temporary file). Throws WriteError.
void writeYearsFile(const std::string& path, const std::array<std::string, kMaxPlayers + 1>& years);

// The player number the old my-race file names, when it exists and names one; a file that
// names none, or cannot be read, is told in `warnings` when given.
std::optional<int> readOldMyRaceFile(const std::string& path, std::vector<LoadWarning>* warnings = nullptr);

}  // namespace corvane::model
