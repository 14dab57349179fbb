#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawPlanetNames(MapContext&) {}
}  // namespace corvane::map
