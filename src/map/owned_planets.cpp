#include "map/layers.h"

// placeholder, being written
namespace corvane::map {
void drawOwnedPlanets(MapContext&) {}
}  // namespace corvane::map
