// The game settings file (.CVI): which race name belongs to which player number, and which
// player the user is.
#pragma once

#include <optional>
#include <string>

#include "model/game.h"

namespace corvane {

// "[Player Races]": names from the file fill the players whose RaceName is still empty.
void readPlayerRacesSection(Game& game);

// "[My Race]": the remembered player number, when the file has one in 1..16.
std::optional<int> readMyRaceSection(const std::string& settingsPath);

// The 20 lines of the file for the given race names and MyRace.
std::string settingsFileText(const RaceTable& races, int myRace);

// Writes the settings file at `settingsPath` (through a temporary file) with the race names
// of `races`. Throws WriteError, also when there is no path (no game is loaded).
void writeSettingsFile(const std::string& settingsPath, const RaceTable& races, int myRace);
// The same for the game's own races, MyRace and settings path.
void writeSettingsFile(const Game& game);

}  // namespace corvane
