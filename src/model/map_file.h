// The universe map file: planet number, position and name of every planet, and the
// universe geometry derived from the planets' extent.
#pragma once

#include "model/game.h"

namespace corvane::model {

// Counts the planet records of game.mapPath (added to planetCount) and sets the geometry.
// Throws LoadError on a line it cannot use or a map without planets.
void scanMapFile(Game& game);

// Fills PlanetNo, PosX, PosY and PlanetName of rows 1..planetCount from game.mapPath.
void readMapPlanets(Game& game);

// The geometry of a universe whose largest map coordinate is `extent`.
UniverseGeometry geometryForExtent(int32_t extent);

}  // namespace corvane::model
