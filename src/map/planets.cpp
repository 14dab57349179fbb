#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawPlanets(MapContext&) {}
}  // namespace corvane::map
