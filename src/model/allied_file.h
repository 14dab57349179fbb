// The allied races file (.CVA): the races the user counts as allied in this game, whose fleets
// are no threat. One record per allied race: its name in double quotes (quotes inside
// doubled) and its player number, CR LF: "Hulk",2
#pragma once

#include <string>

#include "model/game.h"

namespace corvane::model {

// Applies game.alliedPath when it exists, after the races are known: each record marks the
// race of its name, or, when no race of this load has that name, the player of its number
// while that player's race has no name here (a race not met this year). The user's own race
// is never allied. Records it cannot use, or a file it cannot read, are told in game.warnings.
void readAlliedFile(Game& game);

// The file's text: one record per allied player 1..16, in player order.
std::string alliedFileText(const Game& game);

// Writes game.alliedPath through a temporary file, so a failed write leaves the last one
// whole. Throws WriteError.
void saveAllies(const Game& game);

}  // namespace corvane::model
