// Games and reports built in code, for the tests of the readers, writers and merges.
#pragma once

#include <string>
#include <vector>

#include "model/game.h"
#include "model/report_file.h"
#include "support/fixtures.h"

namespace corvane::testing {

// A game whose map is GAME.MAP in `dir`, nothing loaded: its companion files are found,
// read and written there.
model::Game gameAt(const TempDir& dir);

// The lines of player report `path` as the merge and the cleanup take them (the header is
// no concern of theirs).
model::ReportLines reportOf(std::string path, std::vector<std::string> lines);

// Gives player `player` the race name `name`.
void nameRace(model::Game& game, int player, const std::string& name);

}  // namespace corvane::testing
