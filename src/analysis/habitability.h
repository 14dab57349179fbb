// How habitable a planet is for a race, from the race's three environment ranges.
#pragma once

#include "model/tables.h"

namespace corvane {

// A gravity in g on the 0..100 click scale (0.12 g gives -1, 1 g gives 50, 8 g gives 100).
int gravityClick(double g);

// -100 for an unknown environment, -45..-1 penalty points for an uninhabitable planet,
// 0..100 percent otherwise.
int calcHabValue(const RaceTable& races, const PlanetTable& planets, int race, int planet);

}  // namespace corvane
