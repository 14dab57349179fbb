// How habitable a planet is for a race, from the race's three environment ranges.
#pragma once

#include "model/hab_rule.h"
#include "model/tables.h"

namespace corvane::analysis {

// A gravity in g on the 0..100 click scale (0.12 g gives -1, 1 g gives 50, 8 g gives 100).
int gravityClick(double g);

// -100 for an unknown environment, -45..-1 penalty points for an uninhabitable planet,
// 0..100 percent otherwise.
int calcHabValue(const model::RaceTable& races, const model::PlanetTable& planets, int race, int planet,
                 model::HabRule rule = model::HabRule::Classic);

// The game's own click of a shown gravity: the game shows one of 101 values, one per click
// 0..100; a gravity maps to the lowest click showing it, one between two shown values to
// the nearer (ties to the lower click).
int gameGravityClick(double g);
// The gravity the game shows at a click 0..100 (clamped to that scale).
double gameShownGravity(int click);
// The game's clicks of a temperature in degrees (multiples of 4 from -200 to 200) and of a
// radiation in mR, both 0..100.
int gameTemperatureClick(double celsius);
int gameRadiationClick(double mR);

}  // namespace corvane::analysis
