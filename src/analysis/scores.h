// Score points per planet and the per-race totals and estimated habitability ranges.
#pragma once

#include "model/game.h"

namespace corvane {

// StarsScore of every planet row.
void calcPlanetScores(Game& game);

// Totals, starting ranges, PlayerNo for races 1..16; with advanced data the range estimate
// and the reset of immunities, traits and notes.
void calcRaceTotals(Game& game);

}  // namespace corvane
