// The game year a turn file (GAME.M1, GAME.HST, ...) was written in, from its header: the
// file's first block is not encrypted and holds the turn number.
#pragma once

#include <optional>
#include <string_view>

namespace corvane::history {

// Bytes 2..5 hold the magic "J3J3" or "J3D1", bytes 12..13 the turn (little-endian); the year
// is 2400 + turn. Nothing for a file without that magic or too short to hold the turn.
std::optional<int> turnFileYear(std::string_view bytes);

}  // namespace corvane::history
