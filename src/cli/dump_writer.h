// The dump's JSON written straight into one text, without building a JSON tree first: the
// influence grid alone is 847k values, whose tree cost more time and memory than loading the game.
#pragma once

#include <string>

#include "model/game.h"

namespace corvane {

// Appends the model of a loaded game to `out`, byte for byte what gameToJson(game).dump() with
// ensure_ascii off and invalid UTF-8 replaced gives, followed by nothing (no newline).
void writeGameJson(const Game& game, std::string& out);

}  // namespace corvane
