// The game settings file (.CVI): which race name belongs to which player number, and which
// player the user is.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/game.h"

namespace corvane::model {

// "[Player Races]": names from the file fill the players whose RaceName is still empty. A
// line that can be no race's name (control characters, more than kMaxNameLength characters)
// names nobody, and a file that cannot be read names nobody either: both are told in
// game.warnings.
void readPlayerRacesSection(Game& game);

// The sixteen lines of "[Player Races]" as the file holds them, for a rewrite of the file
// that keeps them: players 1..16, "" where the file gives none. Throws LoadError when the
// file exists but cannot be read, so that it is never replaced unread.
std::array<std::string, kMaxPlayers + 1> playerRaceLines(const std::string& settingsPath);

// "[My Race]": the remembered player number, when the file has one in 1..16. A value that is
// no player number, or a file that cannot be read, is told in `warnings` when given.
std::optional<int> readMyRaceSection(const std::string& settingsPath,
                                     std::vector<LoadWarning>* warnings = nullptr);

// The 20 lines of the file for the given race names and MyRace.
std::string settingsFileText(const RaceTable& races, int myRace);

// Writes the settings file at `settingsPath` (through a temporary file) with the race names
// of `races`. Throws WriteError, also when there is no path (no game is loaded).
void writeSettingsFile(const std::string& settingsPath, const RaceTable& races, int myRace);
// The same for the game's own races, MyRace and settings path.
void writeSettingsFile(const Game& game);

}  // namespace corvane::model
