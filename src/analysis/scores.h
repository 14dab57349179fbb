// Score points per planet and the per-race totals and estimated habitability ranges.
#pragma once

#include "model/game.h"

namespace corvane::analysis {

// StarsScore of every planet row.
void calcPlanetScores(model::Game& game);

// Totals, starting ranges, PlayerNo for races 1..16; with advanced data the range estimate
// and the reset of immunities, traits and notes.
void calcRaceTotals(model::Game& game);

// A planet's worth for an empire's expansion: its mineral concentrations weighted 1.5
// (ironium), 1 (boranium) and 2 (germanium) over 4.5, times its hab value in percent.
// Unrounded: the expansion overlay rounds it to a whole number, the planet grid to 2 decimals.
double expansionWorth(const model::PlanetTable& planets, int row);

// The estimate of a race's habitability ranges from the planets it owns, in three steps:
// every low end at the top of its scale and every high end at the bottom; each owned
// planet's environment taken in (gravity never below 0.12); then a span too narrow to tell a
// range widened (gravity by its ratio, temperature by 80, radiation by 20, within the scales).
void startHabRanges(model::RaceTable& races, int race);
void includeInHabRanges(model::RaceTable& races, int race, double grav, double temp, double rad);
void widenHabRanges(model::RaceTable& races, int race);

}  // namespace corvane::analysis
