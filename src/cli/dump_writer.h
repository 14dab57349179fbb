// The dump's JSON written straight into one text, without building a JSON tree first: the
// influence grid alone is 847k values, whose tree cost more time and memory than loading the game.
#pragma once

#include <string>

#include "model/game.h"

namespace corvane::cli {

// Appends the model of a loaded game to `out`, what gameToJson(game).dump() with ensure_ascii
// off and invalid UTF-8 replaced gives, followed by nothing (no newline). A double may differ
// in its last digits where the library's printer gives more than the shortest form or another
// of the same length; both read back to the same double.
void writeGameJson(const model::Game& game, std::string& out);

// Appends a double as the dump writes it: the shortest digits that read back to the same
// double, in the JSON library's layout; "null" for what is not finite.
void appendJsonNumber(std::string& out, double v);

}  // namespace corvane::cli
