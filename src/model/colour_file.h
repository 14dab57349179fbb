// The race colour file (.CVC): one record per named race, colours tied to race names.
#pragma once

#include <string>

#include "model/game.h"

namespace corvane::model {

// Applies game.colourPath when it exists: each record colours the first race of its name.
// Records it skips, or a file it cannot read, are told in game.warnings.
void readRaceColourFile(Game& game);

// The file's text: one record per named race 1..16.
std::string colourFileText(const Game& game);

// Writes game.colourPath. Throws WriteError.
void saveRaceColours(const Game& game);

}  // namespace corvane::model
