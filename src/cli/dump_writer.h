// The dump's JSON written straight into one text, without building a JSON tree first: the
// influence grid alone is 847k values, whose tree cost more time and memory than loading the game.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "model/game.h"

namespace corvane::cli {

// Appends the model of a loaded game to `out`, what gameToJson(game).dump() with ensure_ascii
// off and invalid UTF-8 replaced gives, followed by nothing (no newline). A double may differ
// in its last digits where the library's printer gives more than the shortest form or another
// of the same length; both read back to the same double.
void writeGameJson(const model::Game& game, std::string& out);

// One fleet of the dump as its keys and values, in their order: a whole number, a text
// (Latin-1, as the game wrote it) or nothing (null) for what the report left empty or unknown.
// Positions are given as the planets' PosX and PosY are (X - 1000, MaxCoord - Y), so a fleet at
// a planet stands where the planet does.
using DumpValue = std::variant<std::monostate, int64_t, std::string>;
std::vector<std::pair<const char*, DumpValue>> fleetDumpFields(const model::Fleet& fleet, const model::Game& game);

// Appends a double as the dump writes it: the shortest digits that read back to the same
// double, in the JSON library's layout; "null" for what is not finite.
void appendJsonNumber(std::string& out, double v);

}  // namespace corvane::cli
