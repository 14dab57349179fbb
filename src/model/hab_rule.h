// How the program computes a hab value. It is program state carried with the loaded game, so
// every view that shows an estimated hab value reads the same choice.
#pragma once

#include <cstdint>

namespace corvane::model {

// The classic formula (a close estimate in real numbers), or the game's own rule in
// whole-number arithmetic on clicks, which gives the game's figures.
enum class HabRule : uint8_t { Classic, Game };

}  // namespace corvane::model
