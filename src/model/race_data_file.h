// The race data file (.CVD): what the user knows of each race beyond the reports
// (habitability ranges, immunities, traits, notes), tied to races by name.
#pragma once

#include <string>

#include "model/game.h"

namespace corvane::model {

// Applies game.raceDataPath when it exists (attributes 8..13 and 19..37 of named races).
// Records it skips, or a file it cannot read, are told in game.warnings.
void readRaceDataFile(Game& game);

// The file's text for the named races 1..16.
std::string raceDataFileText(const RaceTable& races);

// What the user knows of `from`'s named races, saved or not, given to the races of the same
// names in `to` (another year of the same game): the file's attributes, as the file would.
void carryRaceData(const RaceTable& from, RaceTable& to);

// Writes game.raceDataPath. Throws WriteError.
void writeRaceDataFile(const Game& game);

}  // namespace corvane::model
